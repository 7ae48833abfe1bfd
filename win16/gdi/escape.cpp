// The display driver's escapes. Only the 640 × 480 16-colour driver lets the program set
// its hardware colour table; every other mode says no to SETCOLORTABLE.
//
// SETCOLORTABLE takes a 16-bit index and a COLORREF (6 bytes, packed):
//   0-15     sets that entry; the colour set goes back through out_data when given;
//   0xFFFF   begins a new set of colours (the entries keep their colours until set);
//   0xFFFE   asks for the driver's standard colours, which the next request without
//            data (in_size 0, no input) puts back.
#include <cstring>

#include "gdi/dc.h"
#include "gdi/driver.h"
#include "gdi/driver_calls.h"
#include "win16/display.h"

using namespace win16::gdi;

namespace {

constexpr WORD kBeginSet = 0xFFFF;
constexpr WORD kStandardColors = 0xFFFE;

bool color_table_settable() {
    const auto& mode = win16::display::mode();
    return mode.depth == win16::display::Depth::Colors16 && mode.width == 640 && mode.height == 480 &&
           mode.color_table == win16::display::ColorTable::Settable;
}

void give_back(void* out_data, COLORREF color) {
    if (out_data) std::memcpy(out_data, &color, sizeof color);
}

int set_color_table(int in_size, const void* in_data, void* out_data) {
    auto& table = driver::vga_color_table();
    bool& reset_requested = driver::standard_colors_requested();
    if (in_size == 0 && !in_data) {
        if (!reset_requested) return 0;
        reset_requested = false;
        table = driver::standard_vga_colors();
        return 1;
    }
    if (in_size < 6 || !in_data) return 0;
    WORD index;
    COLORREF color;
    std::memcpy(&index, in_data, sizeof index);
    std::memcpy(&color, static_cast<const std::uint8_t*>(in_data) + 2, sizeof color);
    if (index == kStandardColors) {
        reset_requested = true;
        return 1;
    }
    reset_requested = false;
    if (index == kBeginSet) {
        give_back(out_data, color & 0x00FFFFFF);
        return 1;
    }
    if (index >= driver::kVgaColors) return 0;
    table[index] = rgb_of(color);
    give_back(out_data, colorref_of(table[index]));
    return 1;
}

int get_color_table(int in_size, const void* in_data, void* out_data) {
    if (in_size < 2 || !in_data || !out_data) return 0;
    WORD index;
    std::memcpy(&index, in_data, sizeof index);
    if (index >= driver::kVgaColors) return 0;
    give_back(out_data, colorref_of(driver::vga_color_table()[index]));
    return 1;
}

int run_escape(HDC dc, int escape, int in_size, const void* in_data, void* out_data) {
    if (!find_dc(dc)) return 0;
    switch (escape) {
        case QUERYESCSUPPORT: {
            if (in_size < 2 || !in_data) return 0;
            WORD asked;
            std::memcpy(&asked, in_data, sizeof asked);
            if (asked == QUERYESCSUPPORT) return 1;
            if (asked == SETCOLORTABLE || asked == GETCOLORTABLE) return color_table_settable() ? 1 : 0;
            return 0;
        }
        case SETCOLORTABLE: return color_table_settable() ? set_color_table(in_size, in_data, out_data) : 0;
        case GETCOLORTABLE: return color_table_settable() ? get_color_table(in_size, in_data, out_data) : 0;
        default: return 0;
    }
}

}  // namespace

int Escape(HDC dc, int escape, int in_size, const void* in_data, void* out_data) {
    EscapeCall call;
    call.escape = escape;
    call.in_size = in_size;
    call.has_input = in_data != nullptr;
    if (in_data && in_size >= 2) std::memcpy(&call.word, in_data, sizeof call.word);
    if (in_data && in_size >= 6)
        std::memcpy(&call.color, static_cast<const std::uint8_t*>(in_data) + 2, sizeof call.color);
    call.result = run_escape(dc, escape, in_size, in_data, out_data);
    record_escape_call(call);
    return call.result;
}
