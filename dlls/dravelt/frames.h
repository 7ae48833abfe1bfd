// The frames of one transition: paced at 60 a second on the host's clock, each one copying
// only the pieces its share of the time adds.
#pragma once

#include <windows.h>

#include "effect.h"
#include "transfer.h"

namespace dravelt {

enum class Ending { Finished, Stopped };

struct Pacing {
    DWORD duration_ms = 0;
    bool input_stops = true;
};

// Draws the effect over the transfer; needs an installed host. Stopped by input, it finishes
// the picture in one step and takes that input out of the queue.
Ending run_frames(const Effect& effect, const Transfer& transfer, const Pacing& pacing);

// 60 frames a second: frame n is due ceil(n * 1000 / 60) ms after the start.
constexpr DWORD kFramesPerSecond = 60;
constexpr DWORD frame_due_ms(DWORD frame) { return (frame * 1000 + kFramesPerSecond - 1) / kFramesPerSecond; }

}  // namespace dravelt
