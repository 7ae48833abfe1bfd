/*
 * Tells whether there was input on an X display since it was last asked, over an Xlib connection
 * of its own. open() settles on one source for the life of the watch. With raw events, drain() and
 * take() both read the queue into one flag, which take() hands out and clears; the first event
 * seen switches the selection off until take() switches it on again. With idle time, drain() does
 * nothing and take() compares the server's figure with the time since the previous take().
 */
#include "x_activity.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/scrnsaver.h>
#include <time.h>

namespace varnoke {

namespace {

constexpr unsigned long long kDrainEveryMs = 1000;

unsigned long long now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 1000ull +
           static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
}

// XInput 2.1 and later deliver raw events to the root window whoever holds a grab.
bool has_raw_input(Display* display, int* opcode) {
    int event_base = 0;
    int error_base = 0;
    if (!XQueryExtension(display, "XInputExtension", opcode, &event_base, &error_base)) return false;
    // The call replaces the 2.2 asked for with the version the server will speak: 2.1 gives 201
    // and passes, 2.0 gives 200 and fails.
    int major = 2;
    int minor = 2;
    return XIQueryVersion(display, &major, &minor) == Success && major * 100 + minor >= 201;
}

bool has_idle_time(Display* display) {
    int event_base = 0;
    int error_base = 0;
    return XScreenSaverQueryExtension(display, &event_base, &error_base) != 0;
}

}  // namespace

struct XActivity::Connection {
    Display* display = nullptr;
    int xi_opcode = 0;
    XScreenSaverInfo* idle = nullptr;
};

std::unique_ptr<XActivity> XActivity::open(const std::string& display_name, Source best) {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display_name.c_str());
    if (!connection->display) return nullptr;
    // From here the destructor closes the display, whatever happens below. If neither source can
    // be had, source_ stays Nothing and the watch is still returned, with take() answering false.
    std::unique_ptr<XActivity> activity(new XActivity(std::move(connection)));
    Connection& c = *activity->connection_;
    if (best == Source::RawInput && has_raw_input(c.display, &c.xi_opcode)) {
        activity->source_ = Source::RawInput;
        activity->select_raw(true);
    } else if (best != Source::Nothing && has_idle_time(c.display) && (c.idle = XScreenSaverAllocInfo()) != nullptr) {
        activity->source_ = Source::IdleTime;
    }
    activity->last_ms_ = now_ms();
    return activity;
}

XActivity::XActivity(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

XActivity::~XActivity() {
    if (connection_->idle) XFree(connection_->idle);
    XCloseDisplay(connection_->display);
}

void XActivity::select_raw(bool on) {
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    if (on) {
        XISetMask(mask, XI_RawKeyPress);
        XISetMask(mask, XI_RawButtonPress);
        XISetMask(mask, XI_RawMotion);
    }
    XIEventMask events{};
    // Every device: input made through the XTEST devices counts as any other.
    events.deviceid = XIAllDevices;
    events.mask_len = sizeof mask;
    events.mask = mask;
    XISelectEvents(connection_->display, DefaultRootWindow(connection_->display), &events, 1);
    // read_events() reads without flushing output, so the request could otherwise sit in Xlib's
    // buffer and the server would not act on it.
    XFlush(connection_->display);
    selected_ = on;
}

void XActivity::read_events() {
    Display* display = connection_->display;
    while (XEventsQueued(display, QueuedAfterReading) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // Only presses and motion are selected, so the extension's opcode is enough to know input;
        // the event's data is never fetched.
        if (event.type == GenericEvent && event.xcookie.extension == connection_->xi_opcode) seen_ = true;
    }
    // Once there was input, more of it tells nothing new until the program asks: the
    // server stops sending (a moving mouse sends hundreds a second) while nobody reads.
    if (seen_ && selected_) select_raw(false);
}

void XActivity::drain() {
    // For idle time last_ms_ marks the previous take(), so it must not move here.
    if (source_ != Source::RawInput) return;
    const unsigned long long now = now_ms();
    if (now - last_ms_ < kDrainEveryMs) return;
    last_ms_ = now;
    read_events();
}

bool XActivity::take() {
    const unsigned long long now = now_ms();
    const unsigned long long since = now - last_ms_;
    last_ms_ = now;
    switch (source_) {
        case Source::RawInput: {
            read_events();
            const bool seen = seen_;
            seen_ = false;
            if (!selected_) select_raw(true);
            return seen;
        }
        case Source::IdleTime:
            // The last input lies `idle` milliseconds back: after the previous call or not.
            if (!XScreenSaverQueryInfo(connection_->display, DefaultRootWindow(connection_->display),
                                       connection_->idle)) {
                return false;
            }
            // With calls 5000 ms apart, an idle time of 1200 means input in between, while 7000
            // means the last input came before the previous call.
            return connection_->idle->idle < since;
        case Source::Nothing: return false;
    }
    return false;
}

}  // namespace varnoke

extern "C" varnoke::DesktopWatch* varnoke_x_open(const char* display_name, varnoke::Source best) {
    return varnoke::XActivity::open(display_name ? display_name : "", best).release();
}
