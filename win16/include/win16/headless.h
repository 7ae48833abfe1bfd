// The headless host: windows in memory, a virtual (or the real) clock, input from a session
// script, screenshots as PNG files. It runs every test and the demo.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "win16/host.h"

namespace win16::headless {

enum class ClockKind { Virtual, Real };

// How often the program woke the host, for the idle measurements.
struct HostCounters {
    std::uint64_t waits = 0;   // returns from wait(): each one a wake-up of the program
    std::uint64_t sleeps = 0;  // module pauses
    std::uint64_t polls = 0;
};

// A run that cannot go on ends the process: the command line or the script was bad (2),
// or the session could not continue (3).
constexpr int kExitBadScript = 2;
constexpr int kExitSessionStopped = 3;

class HeadlessHost final : public host::Host {
public:
    // Checks the whole script before anything runs. On a bad script returns null and
    // fills `errors` with one line per bad script line ("line N: ...").
    static std::unique_ptr<HeadlessHost> create(std::string_view script, ClockKind clock, std::string* errors);
    ~HeadlessHost() override;

    void wait(std::optional<DWORD> deadline) override;
    void poll(host::PollPoint point) override;
    void sleep(DWORD ms) override;
    void present() override;

    const HostCounters& counters() const;

private:
    struct Parts;
    explicit HeadlessHost(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

// What a person would see on the screen, saved as a PNG file.
[[nodiscard]] bool save_screenshot(const std::filesystem::path& path, std::string* error);

}  // namespace win16::headless
