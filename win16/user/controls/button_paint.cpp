/*
 * Draws a button from a ButtonLook snapshot and its client rectangle, keeping no state between
 * calls. paint_button chooses one of three painters: push buttons, marks with text, or group
 * boxes. The first two fill the background, draw the border or mark, then the label, and last the
 * focus rectangle, which is placed from the extent draw_label returns. A group box fills no more
 * than a strip behind its caption.
 */
#include "user/controls/button_paint.h"

#include "user/controls/control_common.h"

namespace win16::controls {

namespace {

// Side of the square mark in pixels. The two patterns must have this many rows and columns, and
// the check box and its cross are sized from it.
constexpr int kMarkSize = 12;

// The radio button's ring and its dot, as the 3.1 driver drew them at 96 dpi.
constexpr const char* kRing[kMarkSize] = {
    "....####....", "..##....##..", ".#........#.", ".#........#.", "#..........#", "#..........#",
    "#..........#", "#..........#", ".#........#.", ".#........#.", "..##....##..", "....####....",
};
// Padded to the ring's full size so both patterns are drawn from the same corner; the dot itself
// covers rows and columns 3 to 8.
constexpr const char* kDot[kMarkSize] = {
    "............", "............", "............", "....####....", "...######...", "...######...",
    "...######...", "...######...", "....####....", "............", "............", "............",
};

// Pixels marked '.' are left untouched, which lets the dot be laid over the ring without erasing
// it.
void draw_pattern(HDC dc, int x, int y, const char* const (&pattern)[kMarkSize], COLORREF c) {
    for (int row = 0; row < kMarkSize; ++row) {
        for (int col = 0; col < kMarkSize; ++col) {
            if (pattern[row][col] == '#') SetPixel(dc, x + col, y + row, c);
        }
    }
}

COLORREF text_color(const ButtonLook& look) { return look.enabled ? color(COLOR_BTNTEXT) : color(COLOR_GRAYTEXT); }

// Goes one pixel outside the text but never past limit. With limit.left at 2, text starting at 15
// gives a left edge of 14, while text starting at -5 gives 2.
void focus_around(HDC dc, const RECT& text_extent, const RECT& limit) {
    RECT r{static_cast<std::int16_t>(std::max<int>(limit.left, text_extent.left - 1)),
           static_cast<std::int16_t>(std::max<int>(limit.top, text_extent.top - 1)),
           static_cast<std::int16_t>(std::min<int>(limit.right, text_extent.right + 1)),
           static_cast<std::int16_t>(std::min<int>(limit.bottom, text_extent.bottom + 1))};
    draw_focus_rect(dc, r);
}

void paint_push(HDC dc, const RECT& c, const ButtonLook& look) {
    const COLORREF black = color(COLOR_WINDOWFRAME);
    fill(dc, c, color(COLOR_BTNFACE));
    // A one-pixel black border with its corners left out, twice as thick when default.
    const int thick = look.kind == BS_DEFPUSHBUTTON ? 2 : 1;
    // The lines start and stop one pixel short of the client edge, so the four outermost corner
    // pixels keep the face colour even when the border is two thick.
    for (int i = 0; i < thick; ++i) {
        hline(dc, c.left + 1, c.right - 1, c.top + i, black);
        hline(dc, c.left + 1, c.right - 1, c.bottom - 1 - i, black);
        vline(dc, c.left + i, c.top + 1, c.bottom - 1, black);
        vline(dc, c.right - 1 - i, c.top + 1, c.bottom - 1, black);
    }
    // What the border leaves free: a 60 by 20 default button has an inner rectangle from 2,2 to
    // 58,18. The 3-D edges are drawn inside it.
    const RECT inner{static_cast<std::int16_t>(c.left + thick), static_cast<std::int16_t>(c.top + thick),
                     static_cast<std::int16_t>(c.right - thick), static_cast<std::int16_t>(c.bottom - thick)};
    const COLORREF shadow = color(COLOR_BTNSHADOW);
    const COLORREF light = color(COLOR_BTNHIGHLIGHT);
    int shift = 0;
    // A pushed button has a single shadow line at the top and left, and its label moves one pixel
    // right and down.
    if (look.pushed) {
        hline(dc, inner.left, inner.right, inner.top, shadow);
        vline(dc, inner.left, inner.top, inner.bottom, shadow);
        shift = 1;
    } else {
        // Two-pixel raised edge with slanted corners. The shadow is drawn after the light and
        // takes the pixels they share at the top right and bottom left; shortening the light lines
        // by i keeps the second pass from overwriting the first pass's shadow.
        for (int i = 0; i < 2; ++i) {
            hline(dc, inner.left, inner.right - i, inner.top + i, light);
            vline(dc, inner.left + i, inner.top, inner.bottom - i, light);
            hline(dc, inner.left + i, inner.right, inner.bottom - 1 - i, shadow);
            vline(dc, inner.right - 1 - i, inner.top + i, inner.bottom, shadow);
        }
    }
    RECT text_rect{static_cast<std::int16_t>(inner.left + shift), static_cast<std::int16_t>(inner.top + shift),
                   static_cast<std::int16_t>(inner.right + shift), static_cast<std::int16_t>(inner.bottom + shift)};
    RECT extent = draw_label(dc, look.text, text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE, text_color(look));
    // DT_CALCRECT measures from the rectangle's corner: centre the measured box as drawn.
    const int w = extent.right - extent.left;
    const int h = extent.bottom - extent.top;
    // With text_rect from 2 to 58 and a text 30 wide, left is 2 + (56 - 30) / 2 = 15 and right is
    // 45. A text 70 wide gives left -5, which focus_around then limits to the inner rectangle.
    extent.left = static_cast<std::int16_t>(text_rect.left + (text_rect.right - text_rect.left - w) / 2);
    extent.top = static_cast<std::int16_t>(text_rect.top + (text_rect.bottom - text_rect.top - h) / 2);
    extent.right = static_cast<std::int16_t>(extent.left + w);
    extent.bottom = static_cast<std::int16_t>(extent.top + h);
    if (look.focused) focus_around(dc, extent, inner);
}

void paint_mark_and_text(HDC dc, const RECT& c, const ButtonLook& look) {
    fill(dc, c, color(COLOR_WINDOW));
    // Centres the mark vertically: a client 20 high puts it 4 pixels down. Under 12 high the
    // offset is zero or negative, and the mark overhangs the client area.
    const int mark_y = c.top + (c.bottom - c.top - kMarkSize) / 2;
    const int mark_x = look.left_text ? c.right - kMarkSize : c.left;
    const COLORREF frame_color = look.enabled ? color(COLOR_WINDOWFRAME) : color(COLOR_GRAYTEXT);
    // The pushed state is shown on boxes alone; a radio button is drawn the same whether pushed or
    // not.
    const bool radio = look.kind == BS_RADIOBUTTON || look.kind == BS_AUTORADIOBUTTON;
    if (radio) {
        draw_pattern(dc, mark_x, mark_y, kRing, frame_color);
        if (look.check) draw_pattern(dc, mark_x, mark_y, kDot, frame_color);
    } else {
        const RECT box{static_cast<std::int16_t>(mark_x), static_cast<std::int16_t>(mark_y),
                       static_cast<std::int16_t>(mark_x + kMarkSize), static_cast<std::int16_t>(mark_y + kMarkSize)};
        frame(dc, box, frame_color);
        // A second frame one pixel further in makes the border two pixels thick while pressed.
        if (look.pushed) {
            const RECT hollow{static_cast<std::int16_t>(box.left + 1), static_cast<std::int16_t>(box.top + 1),
                              static_cast<std::int16_t>(box.right - 1), static_cast<std::int16_t>(box.bottom - 1)};
            frame(dc, hollow, frame_color);
        }
        if (look.check) {
            // Draws both diagonals of the cross at offsets 2 to 9, clear of the border even when
            // it is doubled. A check value of 2 looks the same as 1.
            for (int i = 2; i < kMarkSize - 2; ++i) {
                SetPixel(dc, box.left + i, box.top + i, frame_color);
                SetPixel(dc, box.right - 1 - i, box.top + i, frame_color);
            }
        }
    }
    // Leaves four pixels between mark and text. In a client from 0 to 100 the text starts at 16,
    // or with left_text the mark starts at 88 and the text ends at 84.
    RECT text_rect = c;
    if (look.left_text) {
        text_rect.right = static_cast<std::int16_t>(mark_x - 4);
    } else {
        text_rect.left = static_cast<std::int16_t>(mark_x + kMarkSize + 4);
    }
    RECT extent = draw_label(dc, look.text, text_rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE, text_color(look));
    // The label is left-aligned, so the measured left and right already fit; only the vertical
    // position needs centring.
    const int h = extent.bottom - extent.top;
    extent.top = static_cast<std::int16_t>(text_rect.top + (text_rect.bottom - text_rect.top - h) / 2);
    extent.bottom = static_cast<std::int16_t>(extent.top + h);
    if (look.focused && !look.text.empty()) focus_around(dc, extent, c);
}

void paint_group(HDC dc, const RECT& c, const ButtonLook& look) {
    RECT measure{0, 0, 0, 0};
    DrawText(dc, look.text.c_str(), static_cast<int>(look.text.size()), &measure, DT_CALCRECT | DT_SINGLELINE);
    const int text_h = measure.bottom - measure.top;
    const RECT box{c.left, static_cast<std::int16_t>(c.top + text_h / 2), c.right, c.bottom};
    frame(dc, box, look.enabled ? color(COLOR_WINDOWFRAME) : color(COLOR_GRAYTEXT));
    if (look.text.empty()) return;
    // The caption sits on the frame, over a strip of the window's colour.
    RECT text_rect{static_cast<std::int16_t>(c.left + 8), c.top, c.right, static_cast<std::int16_t>(c.top + text_h)};
    // Two pixels wider than the text on both sides: with c.left at 0 and a text 40 wide, the strip
    // runs from 6 to 50. It has to follow the frame, whose line it interrupts, and precede the
    // label, which it would cover.
    RECT strip{static_cast<std::int16_t>(text_rect.left - 2), text_rect.top,
               static_cast<std::int16_t>(text_rect.left + (measure.right - measure.left) + 2), text_rect.bottom};
    fill(dc, strip, color(COLOR_WINDOW));
    draw_label(dc, look.text, text_rect, DT_LEFT | DT_SINGLELINE, text_color(look));
}

}  // namespace

// Check boxes and radio buttons arrive at the default case, as does any kind not named here.
void paint_button(HDC dc, const RECT& client, const ButtonLook& look) {
    switch (look.kind) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON: paint_push(dc, client, look); break;
        case BS_GROUPBOX: paint_group(dc, client, look); break;
        default: paint_mark_and_text(dc, client, look); break;
    }
}

}  // namespace win16::controls
