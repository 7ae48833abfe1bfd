#include "frames.h"

#include <algorithm>

#include "host_services.h"
#include "input_stop.h"

namespace dravelt {

namespace {

// How far the effect has come after `elapsed` of `duration` ms, rounded up so that the
// first frame already shows something: all of it at the end.
std::uint32_t progress_at(std::uint32_t steps, DWORD elapsed, DWORD duration) {
    if (elapsed >= duration) return steps;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(steps) * elapsed + duration - 1) / duration);
}

}  // namespace

Ending run_frames(const Effect& effect, const Transfer& transfer, const Pacing& pacing) {
    Painter painter(transfer);
    const std::uint32_t steps = effect.steps();
    const DWORD start = GetTickCount();
    std::uint32_t done = 0;
    DWORD frame = 0;
    for (;;) {
        ++frame;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed < frame_due_ms(frame)) pause_ms(frame_due_ms(frame) - elapsed);
        elapsed = GetTickCount() - start;

        const std::uint32_t reached = progress_at(steps, elapsed, pacing.duration_ms);
        effect.pieces(done, reached, painter);
        painter.flush();
        done = reached;
        present_frame();
        poll_host();
        // The time, not the pieces, ends the transition: rounding up puts a coarse effect's
        // last piece on the screen a little before its end.
        if (elapsed >= pacing.duration_ms) return Ending::Finished;
        if (pacing.input_stops && take_stopping_input()) {
            effect.pieces(done, steps, painter);
            painter.flush();
            present_frame();
            return Ending::Stopped;
        }
        // A frame that took longer than its share (on the real clock) skips the frames
        // whose time has passed rather than drawing them late.
        frame = std::max<DWORD>(frame, (GetTickCount() - start) * kFramesPerSecond / 1000);
    }
}

}  // namespace dravelt
