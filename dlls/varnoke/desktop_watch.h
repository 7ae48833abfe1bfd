// Input anywhere on an X display, watched by the hook through a connection of its own (see
// x_activity.h). The X side is an object of its own, varnoke_x.so beside varnoke.so, opened
// only when the host shows on an X display: the hook itself links no X library, so a
// headless run loads none.
#pragma once

#include <cstring>
#include <memory>
#include <string>

namespace varnoke {

enum class Source { RawInput, IdleTime, Nothing };

// "raw", "idle" or "none" (for VARNOKE_SOURCE); RawInput for anything else.
inline Source source_named(const char* name) {
    if (name && std::strcmp(name, "idle") == 0) return Source::IdleTime;
    if (name && std::strcmp(name, "none") == 0) return Source::Nothing;
    return Source::RawInput;
}

class DesktopWatch {
public:
    virtual ~DesktopWatch() = default;
    virtual Source source() const = 0;
    // Reads what the server sent (raw events), at most once a second.
    virtual void drain() = 0;
    // True when there was input since the previous call (or since the watch began).
    virtual bool take() = 0;
};

// A watch of `display_name` with the best source there, not better than `best`; nullptr
// when the display cannot be opened, or the X side cannot be loaded (said on standard error).
std::unique_ptr<DesktopWatch> open_desktop_watch(const std::string& display_name, Source best);

}  // namespace varnoke

// What varnoke_x.so exports: a new watch the caller owns, or nullptr.
#define VARNOKE_X_OPEN_SYMBOL "varnoke_x_open"
extern "C" varnoke::DesktopWatch* varnoke_x_open(const char* display_name, varnoke::Source best);
