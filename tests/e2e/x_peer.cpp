// Another X client beside the program under test, and the few X settings the tests make.
//   x_peer record [--name=N] [--geometry=WxH+X+Y] [--color=RRGGBB] [--focus] [--fullscreen]
//       a window that prints every key, button, motion and focus change it gets
//       ("key a", "key-up a", "button 1", "button-up 1", "motion", "focus-in", "focus-out");
//       "ready ID" once shown;
//       --fullscreen asks the window manager to make it a full-screen window
//   x_peer dock [--geometry=WxH+X+Y] [--color=RRGGBB]
//       a panel the window manager keeps above normal windows
//   x_peer grab-keyboard MS      holds the keyboard MS milliseconds ("grabbed", "released")
//   x_peer try-grab              tries once for the keyboard and the pointer and lets go:
//                                "keyboard refused pointer refused" when another holds both
//   x_peer saver-timeout SECONDS the X server's own screen saver, blanking after SECONDS
//   x_peer saver-state           "on" or "off": whether the X screen saver is active now
//   x_peer cursor-state          "shown" or "hidden": whether the pointer has visible pixels
//   x_peer monitors SPEC...      RandR monitors NAME:WxH+X+Y, a trailing * marks the primary
//   x_peer root-property NAME    sets a property of that name on the root window
//   x_peer wm                    exits 0 when a window manager has taken the display
//   x_peer own-name NAME         owns NAME on the session bus ("owned") until killed
// Lines go to standard output as they happen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/scrnsaver.h>
#include <dbus/dbus.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Geometry {
    int x = 0;
    int y = 0;
    unsigned width = 200;
    unsigned height = 150;
};

struct Options {
    std::string name = "x_peer";
    Geometry geometry;
    unsigned long color = 0x3080ff;
    bool focus = false;
    bool fullscreen = false;
};

int fail(const char* what) {
    std::fprintf(stderr, "x_peer: %s\n", what);
    return 2;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

bool parse_geometry(const char* text, Geometry* g) {
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    if (std::sscanf(text, "%ux%u+%d+%d", &w, &h, &x, &y) != 4 || w == 0 || h == 0) return false;
    *g = Geometry{x, y, w, h};
    return true;
}

bool parse_options(int argc, char** argv, int first, Options* options) {
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--name=", 0) == 0) {
            options->name = a.substr(7);
        } else if (a.rfind("--geometry=", 0) == 0) {
            if (!parse_geometry(a.c_str() + 11, &options->geometry)) return false;
        } else if (a.rfind("--color=", 0) == 0) {
            options->color = std::strtoul(a.c_str() + 8, nullptr, 16);
        } else if (a == "--focus") {
            options->focus = true;
        } else if (a == "--fullscreen") {
            options->fullscreen = true;
        } else {
            return false;
        }
    }
    return true;
}

Window make_window(Display* display, const Options& options, long events) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = options.color;
    attributes.event_mask = events;
    const Window window = XCreateWindow(display, RootWindow(display, screen), options.geometry.x, options.geometry.y,
                                        options.geometry.width, options.geometry.height, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, options.name.c_str());
    // Where we asked for it, also under a window manager.
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PPosition;
    hints.x = options.geometry.x;
    hints.y = options.geometry.y;
    XSetWMNormalHints(display, window, &hints);
    return window;
}

// A window manager that is still starting can let a map request go by unanswered: the
// request is made again every two seconds until the window is mapped.
void wait_mapped(Display* display, Window window) {
    auto next_request = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        XEvent event;
        while (XCheckWindowEvent(display, window, StructureNotifyMask, &event)) {
            if (event.type == MapNotify) return;
        }
        if (std::chrono::steady_clock::now() >= next_request) {
            XMapRaised(display, window);
            XFlush(display);
            next_request += std::chrono::seconds(2);
        }
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        ::poll(&wait, 1, 100);
    }
}

int record(Display* display, const Options& options) {
    const long events = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                        FocusChangeMask | StructureNotifyMask | ExposureMask;
    const Window window = make_window(display, options, events);
    if (options.fullscreen) {
        const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&full), 1);
    }
    XMapRaised(display, window);
    wait_mapped(display, window);
    if (options.focus) XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    say("ready " + std::to_string(window));
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case KeyPress: {
                const KeySym sym = XLookupKeysym(&event.xkey, 0);
                const char* name = XKeysymToString(sym);
                say(std::string("key ") + (name ? name : "?"));
                break;
            }
            case KeyRelease: {
                const char* name = XKeysymToString(XLookupKeysym(&event.xkey, 0));
                say(std::string("key-up ") + (name ? name : "?"));
                break;
            }
            case ButtonPress: say("button " + std::to_string(event.xbutton.button)); break;
            case ButtonRelease: say("button-up " + std::to_string(event.xbutton.button)); break;
            case MotionNotify: say("motion"); break;
            case FocusIn:
                if (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) say("focus-in");
                break;
            case FocusOut:
                if (event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed) say("focus-out");
                break;
            default: break;
        }
    }
}

int dock(Display* display, const Options& options) {
    const Window window = make_window(display, options, StructureNotifyMask);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock_type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dock_type), 1);
    // Room kept free at the top of the screen, as a panel asks for it.
    const long strut[4] = {0, 0, static_cast<long>(options.geometry.y + options.geometry.height), 0};
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    XMapRaised(display, window);
    wait_mapped(display, window);
    say("ready " + std::to_string(window));
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

int grab_keyboard(Display* display, int ms) {
    const Window root = DefaultRootWindow(display);
    while (XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) != GrabSuccess) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XSync(display, False);
    say("grabbed");
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    say("released");
    return 0;
}

int try_grab(Display* display) {
    const Window root = DefaultRootWindow(display);
    const bool keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    const bool pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    say(std::string("keyboard ") + (keyboard ? "taken" : "refused") + " pointer " + (pointer ? "taken" : "refused"));
    return 0;
}

int saver_timeout(Display* display, int seconds) {
    XSetScreenSaver(display, seconds, 0, PreferBlanking, AllowExposures);
    XSync(display, False);
    return 0;
}

int saver_state(Display* display) {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
        return fail("no screen saver extension");
    }
    say(info->state == ScreenSaverOn ? "on" : "off");
    XFree(info);
    return 0;
}

int cursor_state(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return fail("no cursor image");
    bool shown = false;
    for (unsigned long i = 0; i < static_cast<unsigned long>(image->width) * image->height && !shown; ++i) {
        shown = (image->pixels[i] >> 24) != 0;
    }
    XFree(image);
    say(shown ? "shown" : "hidden");
    return 0;
}

int monitors(Display* display, int argc, char** argv, int first) {
    const Window root = DefaultRootWindow(display);
    // Monitors of our own replace whatever was there.
    int count = 0;
    if (XRRMonitorInfo* old = XRRGetMonitors(display, root, False, &count)) {
        for (int i = 0; i < count; ++i) {
            if (!old[i].automatic) XRRDeleteMonitor(display, root, old[i].name);
        }
        XRRFreeMonitors(old);
    }
    RROutput output = 0;
    if (XRRScreenResources* resources = XRRGetScreenResources(display, root)) {
        if (resources->noutput > 0) output = resources->outputs[0];
        XRRFreeScreenResources(resources);
    }
    for (int i = first; i < argc; ++i) {
        std::string spec = argv[i];
        const bool primary = !spec.empty() && spec.back() == '*';
        if (primary) spec.pop_back();
        const auto colon = spec.find(':');
        Geometry g;
        if (colon == std::string::npos || !parse_geometry(spec.c_str() + colon + 1, &g)) return fail("bad monitor");
        // The primary monitor takes the server's output, whose own automatic monitor (the
        // whole screen) then goes, as on a desktop where every monitor has an output.
        XRRMonitorInfo* m = XRRAllocateMonitor(display, primary && output ? 1 : 0);
        if (primary && output) m->outputs[0] = output;
        m->name = XInternAtom(display, spec.substr(0, colon).c_str(), False);
        m->primary = primary;
        m->x = g.x;
        m->y = g.y;
        m->width = static_cast<int>(g.width);
        m->height = static_cast<int>(g.height);
        m->mwidth = m->width / 4;
        m->mheight = m->height / 4;
        XRRSetMonitor(display, root, m);
        XRRFreeMonitors(m);
    }
    XSync(display, False);
    return 0;
}

int root_property(Display* display, const char* name) {
    const Atom atom = XInternAtom(display, name, False);
    const char value[] = "x_peer";
    XChangeProperty(display, DefaultRootWindow(display), atom, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value), static_cast<int>(std::strlen(value)));
    XSync(display, False);
    return 0;
}

int window_manager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return 1;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                       &left, &data);
    if (data) XFree(data);
    return items == 1 ? 0 : 1;
}

int own_name(const char* name) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (!bus) return fail(error.message ? error.message : "no session bus");
    const int reply = dbus_bus_request_name(bus, name, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    if (reply != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        return fail("the name is taken");
    }
    say("owned");
    while (dbus_connection_read_write_dispatch(bus, -1)) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("usage: x_peer COMMAND ... (see the top of x_peer.cpp)");
    const std::string command = argv[1];
    if (command == "own-name") return argc == 3 ? own_name(argv[2]) : fail("own-name NAME");
    Display* display = XOpenDisplay(nullptr);
    if (!display) return fail("cannot open the display");
    Options options;
    if (command == "record" || command == "dock") {
        if (!parse_options(argc, argv, 2, &options)) return fail("bad options");
        return command == "record" ? record(display, options) : dock(display, options);
    }
    if (command == "grab-keyboard" && argc == 3) return grab_keyboard(display, std::atoi(argv[2]));
    if (command == "try-grab") return try_grab(display);
    if (command == "saver-timeout" && argc == 3) return saver_timeout(display, std::atoi(argv[2]));
    if (command == "saver-state") return saver_state(display);
    if (command == "cursor-state") return cursor_state(display);
    if (command == "monitors") return monitors(display, argc, argv, 2);
    if (command == "root-property" && argc == 3) return root_property(display, argv[2]);
    if (command == "wm") return window_manager(display);
    return fail("unknown command or missing argument");
}
