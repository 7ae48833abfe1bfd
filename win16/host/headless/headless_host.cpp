/*
 * Builds a host from a script's text and forwards the runtime's waits, polls and sleeps to a
 * ScriptRunner, counting each call. A script with errors yields no host, only the list of what is
 * wrong with it.
 */
#include "win16/headless.h"

#include "host/headless/runtime_desktop.h"
#include "host/headless/script.h"
#include "host/headless/script_runner.h"
#include "host/headless/script_clocks.h"

namespace win16::headless {

struct HeadlessHost::Parts {
    std::unique_ptr<ScriptClock> clock;
    RuntimeDesktop desktop;
    // Built from the clock and the desktop, so it is declared after them: members are destroyed in
    // reverse order, and the runner goes first.
    std::unique_ptr<ScriptRunner> runner;
    HostCounters counters;
};

std::unique_ptr<HeadlessHost> HeadlessHost::create(std::string_view script, ClockKind clock, std::string* errors) {
    ParsedScript parsed = parse_script(script);
    if (!parsed.errors.empty()) {
        // Whatever the caller's string held is dropped; every error then adds one line.
        errors->clear();
        for (const ScriptError& error : parsed.errors) {
            *errors += "line " + std::to_string(error.line) + ": " + error.message + "\n";
        }
        return nullptr;
    }
    auto parts = std::make_unique<Parts>();
    if (clock == ClockKind::Real) {
        parts->clock = std::make_unique<RealScriptClock>();
    } else {
        parts->clock = std::make_unique<VirtualScriptClock>();
    }
    parts->runner = std::make_unique<ScriptRunner>(std::move(parsed.commands), *parts->clock, parts->desktop);
    return std::unique_ptr<HeadlessHost>(new HeadlessHost(std::move(parts)));
}

HeadlessHost::HeadlessHost(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::wait(std::optional<DWORD> deadline) {
    parts_->runner->wait(deadline);
    // Counted once the runner's wait has returned, whereas polls and sleeps are counted before the
    // runner is called.
    ++parts_->counters.waits;
}

void HeadlessHost::poll(host::PollPoint point) {
    ++parts_->counters.polls;
    parts_->runner->poll(point);
}

void HeadlessHost::sleep(DWORD ms) {
    ++parts_->counters.sleeps;
    parts_->runner->sleep(ms);
}

// The surfaces are the screen: there is nothing to copy anywhere.
void HeadlessHost::present() {}

const HostCounters& HeadlessHost::counters() const { return parts_->counters; }

}  // namespace win16::headless
