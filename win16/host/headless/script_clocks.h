// The two clocks a headless session runs on.
#pragma once

#include "host/headless/script_runner.h"

namespace win16::headless {

// Time that moves only when the session moves it: runs are exact and take no real time.
class VirtualScriptClock final : public ScriptClock {
public:
    DWORD now() override;
    bool reach(DWORD tick, Interrupt interrupt) override;
};

// The machine's own time: reaching a tick means sleeping until it (never spinning), awake
// to the requests of the session's other programs when asked to be.
class RealScriptClock final : public ScriptClock {
public:
    DWORD now() override;
    bool reach(DWORD tick, Interrupt interrupt) override;
};

}  // namespace win16::headless
