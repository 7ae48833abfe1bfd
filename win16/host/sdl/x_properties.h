// Reading a window's properties that name another X resource: a manager's check window, a
// background setter's pixmap.
#pragma once

struct _XDisplay;

namespace win16::sdl {

// The one 32-bit id (a window, a pixmap) that `property` of `window` holds as the type
// `type` (XA_WINDOW, XA_PIXMAP), or 0 when it is missing or of another form.
unsigned long id_property(_XDisplay* display, unsigned long window, unsigned long property, unsigned long type);

}  // namespace win16::sdl
