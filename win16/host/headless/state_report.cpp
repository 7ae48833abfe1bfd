/*
 * Builds the session report as one JSON object. state_json opens the object and passes a single
 * JsonWriter to the write_ helpers in turn, so the keys come out in call order. Each helper here
 * writes its key and one complete value, closing every array or object it opened, because the next
 * helper carries on in the enclosing object. Nothing is kept between reports: each call queries
 * the window manager, GDI, the kernel and the display again.
 */
#include "host/headless/state_report.h"

#include <cstdio>
#include <vector>

#include "host/headless/json_writer.h"
#include "win16/display.h"
#include "win16/gdi.h"
#include "win16/inspect.h"
#include "win16/kernel.h"
#include "win16/runtime.h"

namespace win16::headless {

namespace {

void write_windows(JsonWriter& json) {
    json.key("windows").begin_array();
    // No window is filtered out here: hidden and minimised ones are listed too, and the flags tell
    // them apart.
    for (const inspect::WindowInfo& w : inspect::top_level_windows()) {
        json.begin_object()
            .key("class")
            .value(w.class_name)
            .key("title")
            .value(w.title)
            .key("visible")
            .value(w.visible)
            .key("minimized")
            .value(w.minimized)
            .key("active")
            .value(w.active)
            .key("x")
            .value(static_cast<int>(w.outer.left))
            .key("y")
            .value(static_cast<int>(w.outer.top))
            .key("w")
            .value(w.outer.right - w.outer.left)
            .key("h")
            .value(w.outer.bottom - w.outer.top)
            .key("client_w")
            .value(w.client_w)
            .key("client_h")
            .value(w.client_h)
            .end_object();
    }
    json.end_array();
}

// The focus or capture window as class, control id and text; null when there is none.
void write_window_ref(JsonWriter& json, const char* name, HWND hwnd) {
    json.key(name);
    // A null handle is never looked up; a handle whose lookup finds no window ends as null in the
    // same way.
    const auto info = hwnd ? inspect::window(hwnd) : std::nullopt;
    if (!info) {
        json.null();
        return;
    }
    // The id passes through a signed 16-bit type, so 0xFFFF is reported as -1, not 65535.
    json.begin_object()
        .key("class")
        .value(info->class_name)
        .key("id")
        .value(static_cast<int>(static_cast<std::int16_t>(info->id)))
        .key("text")
        .value(info->title);
    json.end_object();
}

void write_cursor(JsonWriter& json) {
    const inspect::CursorInfo cursor = inspect::cursor();
    json.key("cursor")
        .begin_object()
        .key("visible")
        .value(cursor.visible)
        .key("x")
        .value(static_cast<int>(cursor.pos.x))
        .key("y")
        .value(static_cast<int>(cursor.pos.y))
        .key("shape")
        .value(cursor.shape)
        .end_object();
}

void write_objects(JsonWriter& json) {
    // One snapshot supplies the six GDI counts; the global blocks and procinstances are counted
    // separately as they are written.
    const gdi::ObjectCounts gdi_objects = gdi::live_objects();
    json.key("objects")
        .begin_object()
        .key("dc")
        .value(gdi_objects.dc)
        .key("bitmap")
        .value(gdi_objects.bitmap)
        .key("palette")
        .value(gdi_objects.palette)
        .key("brush")
        .value(gdi_objects.brush)
        .key("pen")
        .value(gdi_objects.pen)
        .key("font")
        .value(gdi_objects.font)
        .key("global")
        .value(live_global_blocks())
        .key("procinstance")
        .value(live_proc_instances())
        .end_object();
}

// The effects of the last transitions, oldest first, and whether input stopped each.
void write_transitions(JsonWriter& json) {
    json.key("transitions").begin_array();
    for (const TransitionRecord& record : recent_transitions()) {
        json.begin_object().key("id").value(static_cast<int>(record.effect)).key("stopped").value(record.stopped);
        json.end_object();
    }
    json.end_array();
}

// How the photo decodes so far ended.
void write_decodes(JsonWriter& json) {
    const DecodeCounts counts = decode_counts();
    json.key("decodes")
        .begin_object()
        .key("decoded")
        .value(static_cast<std::int64_t>(counts.decoded))
        .key("failed")
        .value(static_cast<std::int64_t>(counts.failed))
        .key("aborted")
        .value(static_cast<std::int64_t>(counts.aborted))
        .end_object();
}

// Read from the display driver as a program would, through the screen's DC; null when the
// driver does not answer (only the VGA driver has a colour table to ask).
void write_colour_table(JsonWriter& json) {
    std::vector<COLORREF> colours;
    const HDC screen = GetDC(NULL);
    // Stops at the first index the driver refuses, with break rather than return, so that the DC
    // is still released below.
    for (WORD index = 0; index < 16; ++index) {
        COLORREF colour = 0;
        if (Escape(screen, GETCOLORTABLE, sizeof index, &index, &colour) <= 0) {
            break;
        }
        colours.push_back(colour);
    }
    ReleaseDC(NULL, screen);
    json.key("colour_table");
    // A partial table counts as no answer: a refusal at index 5 leaves five colours, and null is
    // written instead of them.
    if (colours.size() != 16) {
        json.null();
        return;
    }
    json.begin_array();
    for (const COLORREF colour : colours) {
        // Exactly fits '#', six hex digits and the terminator: red 255, green 128, blue 0 gives
        // "#ff8000".
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        json.value(text);
    }
    json.end_array();
}

}  // namespace

std::string state_json() {
    JsonWriter json;
    json.begin_object();
    // Widened to 64 bits so that a tick past 2^31, such as 3000000000, stays positive.
    json.key("tick").value(static_cast<std::int64_t>(GetTickCount()));
    write_windows(json);
    write_window_ref(json, "focus", inspect::focus());
    write_cursor(json);
    write_window_ref(json, "capture", inspect::capture());
    write_dialogs(json);
    // Counted before the colour table is read: reading it takes the screen's DC for a moment.
    write_objects(json);
    write_transitions(json);
    write_decodes(json);
    // In other display modes the colour_table key is absent altogether; null appears only in
    // 16-colour mode, when the driver did not give all 16 entries.
    if (display::mode().depth == display::Depth::Colors16) {
        write_colour_table(json);
    }
    json.end_object();
    return json.text();
}

}  // namespace win16::headless
