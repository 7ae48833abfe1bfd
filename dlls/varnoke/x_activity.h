// Input anywhere on an X display, watched through a connection of the hook's own: XInput2's
// raw key, button and motion events on the root window (they come whatever window has the
// focus, even while another program holds a grab), or, where the server has no XInput2, the
// idle time of its screen saver extension. No thread: what the server sent is read when the
// program asks (ordinal 5) and whenever the host is about to wait.
#pragma once

#include <memory>
#include <string>

namespace varnoke {

enum class Source { RawInput, IdleTime, Nothing };

// "raw", "idle" or "none" (for VARNOKE_SOURCE); RawInput for anything else.
Source source_named(const char* name);
const char* source_name(Source source);

class XActivity {
public:
    // A connection to `display_name` watching with the best source there, not better than
    // `best`; nullptr when the display cannot be opened.
    static std::unique_ptr<XActivity> open(const std::string& display_name, Source best);
    ~XActivity();
    XActivity(const XActivity&) = delete;
    XActivity& operator=(const XActivity&) = delete;

    Source source() const { return source_; }
    // Reads what the server sent (raw events), at most once a second.
    void drain();
    // True when there was input since the previous call (or since the connection opened).
    bool take();

private:
    struct Connection;
    explicit XActivity(std::unique_ptr<Connection> connection);
    void read_events();
    void select_raw(bool on);

    std::unique_ptr<Connection> connection_;
    Source source_ = Source::Nothing;
    bool seen_ = false;
    bool selected_ = false;
    unsigned long long last_ms_ = 0;
};

}  // namespace varnoke
