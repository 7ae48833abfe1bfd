// The program's compiled resources against the layout its code relies on: every control of
// the dialogs (id, class, style, rectangle, text, order), the menu, the icon and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "../../app/settings_box_layout.h"
#include "win16/display.h"
#include "win16/resources.h"
#include "resource_table.h"

namespace {

// Compares vmr_resource_table, the compiled resources, with expected values written out here or
// taken from settings_box_layout. Dialogs are looked up by name and go through shared helpers for
// the frame and the controls, while menu, icon and picture bytes are read straight from the table.
// The last test takes the other way in: it registers the table for an instance handle and loads
// the pictures through the Windows calls. The child and visible bits below are added to expected
// control styles, so the rows leave them out.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

using Row = settings_box_layout::Control;  // a control of any dialog template

// Returns a pointer into the table itself, or null when no dialog has the name, so callers assert
// on it before use. Case counts here, and entries without a text name are skipped because strcmp
// must not get a null pointer.
const DialogResource* dialog_named(const char* name) {
    for (const DialogResource& d : vmr_resource_table.dialogs) {
        if (d.name.text != nullptr && std::strcmp(d.name.text, name) == 0) return &d;
    }
    return nullptr;
}

struct Frame {
    DWORD style;
    const char* caption;
    int x, y, cx, cy;
};

// The dialog's own style, caption and rectangle; no class, menu or font of its own.
void expect_frame(const DialogResource& d, const Frame& f) {
    SCOPED_TRACE(d.name.text);
    EXPECT_EQ(d.style, f.style) << std::hex << d.style;
    EXPECT_STREQ(d.caption, f.caption);
    EXPECT_EQ(d.x, f.x);
    EXPECT_EQ(d.y, f.y);
    EXPECT_EQ(d.cx, f.cx);
    EXPECT_EQ(d.cy, f.cy);
    EXPECT_EQ(d.font_name, nullptr);
    EXPECT_EQ(d.class_name, nullptr);
    EXPECT_EQ(d.menu_name, nullptr);
}

// Compares by position, so a control that has moved in the template fails even if nothing else
// about it changed. Windows takes the tab order from this order.
void expect_controls(const DialogResource& dialog, const std::vector<Row>& rows) {
    // The counts must agree before the loop, which indexes the dialog's controls by the number of
    // rows. A failed assertion leaves this helper only; the calling test goes on.
    ASSERT_EQ(dialog.controls.size(), rows.size()) << dialog.name.text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DialogControlResource& c = dialog.controls[i];
        const Row& r = rows[i];
        SCOPED_TRACE(std::string(dialog.name.text) + " control #" + std::to_string(i + 1) + " \"" + r.text + "\"");
        EXPECT_EQ(c.id, r.id);
        EXPECT_STREQ(c.class_name, r.class_name);
        EXPECT_EQ(c.style, kChild | r.style) << std::hex << c.style;
        EXPECT_EQ(c.x, r.x);
        EXPECT_EQ(c.y, r.y);
        EXPECT_EQ(c.cx, r.cx);
        EXPECT_EQ(c.cy, r.cy);
        EXPECT_STREQ(c.text, r.text);
    }
}

TEST(ProgramResources, SettingsDialog) {
    const DialogResource* d = dialog_named("SETTINGS_BOX");
    ASSERT_NE(d, nullptr);
    expect_frame(*d, {WS_CHILD | WS_VISIBLE, "", 4, 4, 198, 162});
    // The expected rows come from the shared layout header, so a change to the dialog has to be
    // made there as well as in the script.
    expect_controls(*d, {settings_box_layout::kControls.begin(), settings_box_layout::kControls.end()});
}

TEST(ProgramResources, PasswordDialogs) {
    const DialogResource* control = dialog_named("PASSWORD_CONTROL");
    ASSERT_NE(control, nullptr);
    expect_frame(*control, {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "Password Control", 42, 50, 124, 73});
    // The rows stand in template order, which is also the tab order: the edit field, 6001 before
    // 6000, then the button.
    expect_controls(*control,
                    {
                        {-1, "static", SS_LEFT | WS_GROUP, 4, 7, 36, 12, "Password:"},
                        {6002, "edit", ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 42, 7, 78, 12, ""},
                        {6001, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 3, 22, 117, 12, "Protect return to Windows"},
                        {6000, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 3, 35, 117, 12, "Protect program startup"},
                        {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 44, 54, 35, 14, "&Ok"},
                    });

    const DialogResource* entry = dialog_named("PASSWORD_ENTRY");
    ASSERT_NE(entry, nullptr);
    expect_frame(*entry, {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SYSMODAL, "Password Entry", 49, 56, 133, 45});
    expect_controls(*entry, {
                                {-1, "static", SS_LEFT | WS_GROUP, 3, 6, 36, 12, "Password:"},
                                {7000, "edit", ES_LEFT | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 42, 6, 88, 12, ""},
                                {IDOK, "button", BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 26, 33, 14, "&Ok"},
                            });
}

TEST(ProgramResources, AboutBox) {
    const DialogResource* d = dialog_named("ABOUTBOX");
    ASSERT_NE(d, nullptr);
    expect_frame(*d, {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "About", 27, 30, 166, 103});

    // Controls are sorted by kind and counted instead of being compared row by row, so the order
    // and the wording of the centred lines may change, but not how many there are.
    int icons = 0, buttons = 0, centred = 0;
    for (const DialogControlResource& c : d->controls) {
        SCOPED_TRACE(c.text);
        // The low four bits of a static control's style hold its type, as a number and not as
        // flags: SS_LEFT is 0, SS_CENTER 1, SS_ICON 3. The mask drops the window style bits before
        // the comparison.
        if (std::strcmp(c.class_name, "static") == 0 && (c.style & 0x0F) == SS_ICON) {
            ++icons;
            EXPECT_STREQ(c.text, "ico_quiln");
            EXPECT_EQ(c.x, 15);
            EXPECT_EQ(c.y, 5);
        } else if (std::strcmp(c.class_name, "button") == 0) {
            // Buttons have to be picked out by class before the tests on style alone:
            // BS_DEFPUSHBUTTON is 1, the same number as SS_CENTER, so this one would be counted as
            // a centred line.
            ++buttons;
            EXPECT_EQ(c.id, IDOK);
            EXPECT_EQ(c.style, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP);
            EXPECT_STREQ(c.text, "&Ok");
            EXPECT_EQ(c.x, 58);
            EXPECT_EQ(c.y, 87);
            EXPECT_EQ(c.cx, 50);
            EXPECT_EQ(c.cy, 15);
        } else if ((c.style & 0x0F) == SS_LEFT) {
            EXPECT_STREQ(c.text, "Screen Saver");
            EXPECT_EQ(c.x, 61);
            EXPECT_EQ(c.y, 6);
        } else {
            ++centred;
            EXPECT_EQ(c.style & 0x0F, SS_CENTER);
            EXPECT_GE(c.y, 16);
            EXPECT_LE(c.y, 77);
            EXPECT_GT(std::strlen(c.text), 0u);
        }
    }
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(centred, 8);
}

TEST(ProgramResources, HelpMenu) {
    ASSERT_EQ(vmr_resource_table.menus.size(), 1u);
    const MenuResource& menu = vmr_resource_table.menus[0];
    EXPECT_STREQ(menu.name.text, "menu");
    ASSERT_EQ(menu.items.size(), 1u);
    const MenuItemResource& help = menu.items[0];
    EXPECT_STREQ(help.text, "&Help");
    EXPECT_EQ(help.flags, MF_POPUP);

    struct Item {
        const char* text;
        int id;
        UINT flags;
    };
    // A null text marks the separator, which has id 0 and no text in the table either.
    const Item expected[] = {{"&Index", 300, 0},      {"&Controls", 301, 0},      {"&Procedures", 302, 0},
                             {"&Using Help", 303, 0}, {nullptr, 0, MF_SEPARATOR}, {"&About...", 400, 0}};
    ASSERT_EQ(help.popup.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        if (expected[i].text == nullptr) {
            EXPECT_EQ(help.popup[i].text, nullptr);
        } else {
            EXPECT_STREQ(help.popup[i].text, expected[i].text);
        }
        EXPECT_EQ(help.popup[i].id, expected[i].id);
        EXPECT_EQ(help.popup[i].flags, expected[i].flags);
        EXPECT_TRUE(help.popup[i].popup.empty());
    }
}

TEST(ProgramResources, IconIs32By32With16Colours) {
    ASSERT_EQ(vmr_resource_table.icons.size(), 1u);
    const IconResource& icon = vmr_resource_table.icons[0];
    EXPECT_STREQ(icon.name.text, "ico_quiln");
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    EXPECT_EQ(icon.bits_per_pixel, 4);
    EXPECT_EQ(icon.colors.size(), 16u);
    EXPECT_EQ(icon.color_bits.size(), 32u * 16u);  // 32 rows of 32 half-bytes
    EXPECT_EQ(icon.mask_bits.size(), 32u * 4u);    // 32 rows of 32 bits
    // A picture, not an empty square: several colours are used and most pixels are opaque.
    std::vector<bool> used(16, false);
    // Each byte holds two pixels of 4 bits, so both halves are indexes from 0 to 15 and stay
    // inside the vector.
    for (BYTE b : icon.color_bits) {
        used[b >> 4] = true;
        used[b & 0x0F] = true;
    }
    EXPECT_GE(std::count(used.begin(), used.end(), true), 5);
    int transparent = 0;
    for (BYTE b : icon.mask_bits) transparent += __builtin_popcount(b);
    // A set bit in the mask lets the background through. Fewer than 256 of the 1024 may be set, so
    // over three quarters of the icon is opaque.
    EXPECT_LT(transparent, 32 * 32 / 4);
}

BITMAPINFOHEADER header_of(const BitmapResource& bitmap) {
    BITMAPINFOHEADER header{};
    // The bytes are copied because the data need not be aligned for the structure. Data too short
    // for a header gives one of zeros, which then fails the check for a biSize of 40.
    if (bitmap.dib.size() >= sizeof header) std::memcpy(&header, bitmap.dib.data(), sizeof header);
    return header;
}

TEST(ProgramResources, PicturesHaveTheirSizeAndDepth) {
    struct Expected {
        const char* name;
        int width, height;
    };
    for (const Expected& e : {Expected{"bm_loading", 226, 154}, Expected{"bm_warn1", 327, 110}}) {
        SCOPED_TRACE(e.name);
        const BitmapResource* found = nullptr;
        for (const BitmapResource& b : vmr_resource_table.bitmaps) {
            if (std::strcmp(b.name.text, e.name) == 0) found = &b;
        }
        ASSERT_NE(found, nullptr);
        const BITMAPINFOHEADER h = header_of(*found);
        EXPECT_EQ(h.biSize, 40u);
        EXPECT_EQ(h.biWidth, e.width);
        EXPECT_EQ(h.biHeight, e.height);
        EXPECT_EQ(h.biPlanes, 1);
        EXPECT_EQ(h.biBitCount, 4);
        EXPECT_EQ(h.biCompression, BI_RGB);
        // Rows are padded to whole groups of 4 bytes. For 226 pixels, 904 bits round up to 29
        // groups, 116 bytes; for 327 pixels, 1308 bits round up to 41 groups, 164 bytes.
        const std::size_t row = (static_cast<std::size_t>(e.width) * 4 + 31) / 32 * 4;
        EXPECT_EQ(found->dib.size(), 40 + 16 * 4 + row * static_cast<std::size_t>(e.height));
    }
}

// The warning is white on black: every pixel is black, white or a grey between them
// (the grey only where letters are smoothed), and the frame line is white.
TEST(ProgramResources, WarningIsWhiteOnBlackInAWhiteFrame) {
    const BitmapResource* warn = nullptr;
    for (const BitmapResource& b : vmr_resource_table.bitmaps) {
        if (std::strcmp(b.name.text, "bm_warn1") == 0) warn = &b;
    }
    ASSERT_NE(warn, nullptr);
    // The 16 colours of 4 bytes follow the 40-byte header, so the pixels start at byte 104. These
    // offsets hold only for the size and depth that the test above checks.
    const RGBQUAD* colors = reinterpret_cast<const RGBQUAD*>(warn->dib.data() + 40);
    const BYTE* bits = warn->dib.data() + 40 + 16 * 4;
    const int row = (327 * 4 + 31) / 32 * 4;
    auto pixel = [&](int x, int y) {  // y from the top
        // Rows are stored bottom first, and the left pixel of a pair is in the high half. Pixel
        // (163, 3) is therefore in stored row 106, byte 81, low half.
        const BYTE b = bits[(109 - y) * row + x / 2];
        return colors[x % 2 == 0 ? b >> 4 : b & 0x0F];
    };
    int white = 0;
    for (int y = 0; y < 110; ++y) {
        for (int x = 0; x < 327; ++x) {
            const RGBQUAD c = pixel(x, y);
            // An assertion, so that a wrong palette stops the test at the first pixel instead of
            // reporting up to 35,970 of them.
            ASSERT_TRUE(c.rgbRed == c.rgbGreen && c.rgbGreen == c.rgbBlue) << x << "," << y;
            white += c.rgbRed == 255;
        }
    }
    EXPECT_EQ(pixel(0, 0).rgbRed, 0);
    EXPECT_EQ(pixel(163, 3).rgbRed, 255);    // top of the frame
    EXPECT_EQ(pixel(3, 55).rgbRed, 255);     // its left side
    EXPECT_EQ(pixel(323, 106).rgbRed, 255);  // its bottom right corner
    // The bound is 874, just above the 870 pixels of a one-pixel line round the picture's very
    // edge, so a thin frame alone does not reach it.
    EXPECT_GT(white, 2 * (327 + 110));       // text as well as the frame
}

}  // namespace

namespace {

// What the program does with its pictures: LoadBitmap by name, GetObject for the size.
TEST(ProgramResources, PicturesLoadAsBitmapsOnA16ColourDisplay) {
    win16::display::configure({640, 480, win16::display::Depth::Colors16});
    const HINSTANCE instance = HINSTANCE(WORD{0x3330});
    // LoadBitmap finds resources by instance, so the table has to be registered for this handle
    // before the loop.
    win16::register_resources(instance, &vmr_resource_table);
    const struct {
        const char* name;
        int width, height;
    } pictures[] = {{"bm_loading", 226, 154}, {"BM_WARN1", 327, 110}};
    // BM_WARN1 is in capitals here but in small letters in the table, so the lookup by name has to
    // ignore case.
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.name);
        HBITMAP bitmap = LoadBitmap(instance, picture.name);
        ASSERT_TRUE(bitmap);
        BITMAP info{};
        // GetObject returns the number of bytes it stored, so a full structure is the sign of
        // success.
        ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, picture.width);
        EXPECT_EQ(info.bmHeight, picture.height);
        HDC dc = CreateCompatibleDC(HDC());
        // GetPixel reads from a device context, so the bitmap is selected into a memory one first.
        HGDIOBJ old = SelectObject(dc, bitmap);
        if (std::strcmp(picture.name, "BM_WARN1") == 0) {
            EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
            EXPECT_EQ(GetPixel(dc, 163, 3), RGB(255, 255, 255));
        } else {
            EXPECT_EQ(GetPixel(dc, 4, 60), RGB(255, 255, 255));  // the white frame
            EXPECT_EQ(GetPixel(dc, 8, 60), RGB(0, 0, 128));      // on dark blue
        }
        // The old bitmap goes back first, since a bitmap should not be deleted while it is
        // selected into a device context.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    win16::register_resources(instance, nullptr);
}

}  // namespace
