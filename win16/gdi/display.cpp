/*
 * Holds the current display mode and, when it is set, resets the driver, desktop surface and
 * foreground palette in that order.
 */
#include "win16/display.h"

#include "gdi/dc.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "gdi/palette.h"
#include "gdi/surface.h"

namespace win16::display {

namespace {
Mode current_mode;
}

void configure(const Mode& requested) {
    // Stored before the resets, so mode() already answers with the new size, at least 1 × 1, while
    // they run.
    current_mode = requested;
    if (current_mode.width < 1) current_mode.width = 1;
    if (current_mode.height < 1) current_mode.height = 1;
    gdi::driver::reset();
    gdi::reset_desktop_surface();
    gdi::forget_foreground_palette();
}

const Mode& mode() { return current_mode; }

}  // namespace win16::display

namespace win16::gdi {

ObjectCounts live_objects() {
    ObjectCounts counts = count_objects();
    counts.dc = count_dcs();
    return counts;
}

}  // namespace win16::gdi
