// The X side of the hook, in varnoke_x.so: XInput2's raw key, button and motion events on the
// root window (they come whatever window has the focus, even while another program holds a
// grab), or, where the server has no XInput2, the idle time of its screen saver extension.
// No thread: what the server sent is read when the program asks (ordinal 5) and whenever the
// host is about to wait.
#pragma once

#include <memory>
#include <string>

#include "desktop_watch.h"

namespace varnoke {

class XActivity final : public DesktopWatch {
public:
    // A connection to `display_name` watching with the best source there, not better than
    // `best`; nullptr when the display cannot be opened.
    static std::unique_ptr<XActivity> open(const std::string& display_name, Source best);
    ~XActivity() override;
    XActivity(const XActivity&) = delete;
    XActivity& operator=(const XActivity&) = delete;

    Source source() const override { return source_; }
    void drain() override;
    bool take() override;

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
