// The library's two entries: a transition, and how the last one ended.
#include "dravelt.h"
#include "effects.h"
#include "frames.h"
#include "host_services.h"
#include "transfer.h"

namespace {

// Word 3 of the caller's scratch block: 1 draws the transition to its end whatever arrives,
// leaving the input queued (a password dialog over the photos must get every key).
constexpr std::size_t kRunsOnWord = 3;

bool input_runs_on(HGLOBAL scratch) {
    if (!scratch || GlobalSize(scratch) < (kRunsOnWord + 1) * sizeof(WORD)) return false;
    const auto* words = static_cast<const WORD*>(GlobalLock(scratch));
    if (!words) return false;
    const bool runs_on = words[kRunsOnWord] == 1;
    GlobalUnlock(scratch);
    return runs_on;
}

WORD last_status = kDraveltStatusNone;

// Draws the transfer with the effect; true when input stopped it.
bool draw(const dravelt::Transfer& transfer, WORD effect_id, const dravelt::RowFields& fields, bool stoppable) {
    const auto effect = dravelt::make_effect(effect_id, transfer.area(), fields);
    if (!effect || !dravelt::host_available() || !dravelt::can_draw_in_pieces(transfer)) {
        dravelt::draw_at_once(transfer);
        if (dravelt::host_available()) {
            // The host still gets its moment in this transition, once it is drawn.
            dravelt::present_frame();
            dravelt::poll_host();
        }
        return false;
    }
    const dravelt::Pacing pacing{dravelt::duration_ms(fields.speed), stoppable};
    return dravelt::run_frames(*effect, transfer, pacing) == dravelt::Ending::Stopped;
}

}  // namespace

extern "C" {

WORD dravelt_transition_blt(HDC dest, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                            HDC source, std::int16_t source_x, std::int16_t source_y, DWORD rop, WORD effect,
                            WORD field2, WORD field3, WORD field4, WORD, WORD, DWORD, HGLOBAL scratch) {
    const auto transfer = dravelt::checked_transfer(dest, x, y, width, height, source, source_x, source_y, rop);
    if (!transfer) {
        last_status = kDraveltStatusNone;
        return 0;
    }
    dravelt::note_transition_began(effect);
    const bool stopped = draw(*transfer, effect, dravelt::RowFields{field2, field3, field4}, !input_runs_on(scratch));
    dravelt::note_transition_ended(stopped);
    last_status = stopped ? kDraveltStatusStopped : kDraveltStatusDrawn;
    return 1;
}

WORD dravelt_last_status() { return last_status; }
}
