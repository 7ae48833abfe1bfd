#include "host/sdl/desktop_notices.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace win16::sdl {

namespace {

constexpr const char* kScreenSaverService = "org.freedesktop.ScreenSaver";
// Long enough for a bus on a loaded machine, short enough not to hold up the start.
constexpr int kBusTimeoutMs = 500;

bool env_is(const char* name, const char* value) {
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

bool env_set(const char* name) {
    const char* set = std::getenv(name);
    return set && *set;
}

// The session bus's address; empty when there is none to ask. Never the bus's autolaunch,
// which would start a bus of its own.
std::string session_bus_address() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    const std::string path = std::string(runtime) + "/bus";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    char* escaped = dbus_address_escape_value(path.c_str());
    if (!escaped) return {};
    std::string address = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return address;
}

// Sends a call to the bus itself and waits a little for its reply; null on any failure.
DBusMessage* ask_bus(DBusConnection* bus, const char* method, const char* name) {
    DBusMessage* call = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus", method);
    if (!call) return nullptr;
    if (name && !dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        dbus_message_unref(call);
        return nullptr;
    }
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus, call, kBusTimeoutMs, &error);
    dbus_message_unref(call);
    dbus_error_free(&error);
    return reply;
}

bool screen_saver_service_runs() {
    const std::string address = session_bus_address();
    if (address.empty()) return false;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_connection_open_private(address.c_str(), &error);
    dbus_error_free(&error);
    if (!bus) return false;
    // A private connection must say hello before the bus answers anything else.
    bool owned = false;
    if (DBusMessage* hello = ask_bus(bus, "Hello", nullptr)) {
        dbus_message_unref(hello);
        if (DBusMessage* reply = ask_bus(bus, "NameHasOwner", kScreenSaverService)) {
            dbus_bool_t has_owner = FALSE;
            DBusError bad;
            dbus_error_init(&bad);
            if (dbus_message_get_args(reply, &bad, DBUS_TYPE_BOOLEAN, &has_owner, DBUS_TYPE_INVALID)) {
                owned = has_owner != FALSE;
            }
            dbus_error_free(&bad);
            dbus_message_unref(reply);
        }
    }
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return owned;
}

bool root_has_property(Display* display, const char* name) {
    // An atom nobody made cannot name a property.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 0, False, AnyPropertyType,
                                          &type, &format, &items, &left, &data);
    if (data) XFree(data);
    return status == Success && type != None;
}

std::string another_saver(const XDesktop* desktop) {
    // A running X screen saver daemon marks the root window; so does any client that took
    // over the X server's own screen saver through its extension.
    if (desktop && root_has_property(desktop->display, "_SCREENSAVER_VERSION")) {
        return "the _SCREENSAVER_VERSION property on the X root window";
    }
    if (desktop && root_has_property(desktop->display, "_MIT_SCREEN_SAVER_ID")) {
        return "the _MIT_SCREEN_SAVER_ID property on the X root window";
    }
    if (screen_saver_service_runs()) return std::string(kScreenSaverService) + " on the session bus";
    return {};
}

}  // namespace

std::vector<std::string> desktop_notices(const XDesktop* desktop) {
    std::vector<std::string> notices;
    if (env_set("WAYLAND_DISPLAY") || env_is("XDG_SESSION_TYPE", "wayland")) {
        notices.push_back(
            "this is a Wayland session: other programs' keys and pointer are not seen, so the blanker delay counts "
            "from the last input in Vistamere's own windows, and the full-screen display cannot keep the keyboard "
            "and pointer from other programs");
    }
    if (const std::string found = another_saver(desktop); !found.empty()) {
        notices.push_back("another screen saver or screen locker is running (" + found +
                          "): it may blank or lock the screen on its own timer, before Vistamere's photos or over "
                          "them");
    }
    return notices;
}

}  // namespace win16::sdl
