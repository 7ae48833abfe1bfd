/*
 * Asks Xlib for one 32-bit unit of a property and copies the id out before Xlib's buffer is freed.
 */
#include "host/sdl/x_properties.h"

#include <X11/Xlib.h>

namespace win16::sdl {

unsigned long id_property(Display* display, Window window, Atom property, Atom type) {
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XID named = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actual_type, &format, &count, &left, &data) ==
            Success &&
        actual_type == type && format == 32 && count == 1 && data) {
        // Xlib hands over format 32 items as C longs, 8 bytes each on 64-bit Linux, so an XID-wide
        // read fits.
        named = *reinterpret_cast<XID*>(data);
    }
    if (data) XFree(data);
    return named;
}

}  // namespace win16::sdl
