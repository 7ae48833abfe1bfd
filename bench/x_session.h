// An X server of a benchmark's own (Xvfb on a display number it picks itself), and the
// windows on it found by name.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "program_process.h"

namespace bench {

// Xvfb on a display number it picks itself, and a connection to it; both end when this goes.
class XSession {
public:
    XSession() {
        int ready[2];
        if (::pipe(ready) != 0) return;
        server_ = Child(spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1024x768x24",
                               "-noreset", "-nolisten", "tcp"},
                              {}));
        ::close(ready[1]);
        std::string number;
        char c = 0;
        while (::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(ready[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        display_ = XOpenDisplay(name_.c_str());
    }
    ~XSession() {
        if (display_) XCloseDisplay(display_);
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Why there is no session, or null.
    const char* error() const {
        if (name_.empty()) return "Xvfb did not start";
        return display_ ? nullptr : "the X server does not answer";
    }
    Display* display() const { return display_; }
    // The display's name, as DISPLAY holds it.
    const std::string& name() const { return name_; }

private:
    Child server_;
    std::string name_;
    Display* display_ = nullptr;
};

// The viewable window named `name` under `under`, or, with an empty name, a window of the
// root's that covers the whole screen; 0 when there is none.
inline Window find_window(Display* display, Window under, const std::string& name) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (name.empty()) {
            if (attributes.width >= DisplayWidth(display, DefaultScreen(display)) &&
                attributes.height >= DisplayHeight(display, DefaultScreen(display))) {
                found = children[i];
            }
            continue;
        }
        char* window_name = nullptr;
        if (XFetchName(display, children[i], &window_name) && window_name) {
            if (name == window_name) found = children[i];
            XFree(window_name);
        }
        if (!found) found = find_window(display, children[i], name);
    }
    if (children) XFree(children);
    return found;
}

// find_window from the root, looked for every 50 ms until `patience` runs out.
inline Window wait_for_window(Display* display, const std::string& name, std::chrono::seconds patience) {
    const auto give_up = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < give_up) {
        if (const Window w = find_window(display, DefaultRootWindow(display), name)) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

}  // namespace bench
