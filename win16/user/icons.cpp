/*
 * Hands out icon handles and draws the icons behind them. LoadIcon gives two kinds of handle:
 * small numbers that are one more than a position in a shared list of loaded resources, and a
 * block of five above 0xF000 for the system icons. DrawIcon tells them apart by value, then either
 * paints a system icon pixel by pixel or blits a resource through its mask and colours. The list
 * only grows, so a handle keeps its meaning once given.
 */
#include "user/icons.h"

#include <array>
#include <cstring>
#include <vector>

#include "win16/gdi.h"
#include "win16/user.h"

namespace win16::icons {

namespace {

constexpr int kIconSize = 32;
constexpr WORD kFirstSystemIcon = 32512;  // IDI_APPLICATION
constexpr WORD kLastSystemIcon = 32516;   // IDI_ASTERISK
// System icons take handles of their own, above those of loaded resources.
constexpr WORD kSystemIconBase = 0xF000;

// Entry i belongs to handle i + 1, which leaves 0 free to mean no icon. Removing or reordering
// entries would make handles already given out point at other icons. The list holds plain pointers
// and frees nothing.
std::vector<const IconResource*>& loaded() {
    static std::vector<const IconResource*> icons;
    return icons;
}

// The base itself is no handle: the five system icons take 0xF001 to 0xF005.
bool is_system(HICON icon) { return icon.value > kSystemIconBase && icon.value <= kSystemIconBase + 5; }

// Lays the header and the colour table out in one block, since GDI expects a BITMAPINFO's colours
// straight after its header. The positive height marks the rows as bottom-up, and fields left at
// zero mean uncompressed bits.
std::vector<BYTE> dib_header(int width, int height, int bits, std::span<const RGBQUAD> colors) {
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + colors.size() * sizeof(RGBQUAD));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biClrUsed = static_cast<DWORD>(colors.size());
    std::memcpy(info.data(), &header, sizeof header);
    if (!colors.empty()) std::memcpy(info.data() + sizeof header, colors.data(), colors.size() * sizeof(RGBQUAD));
    return info;
}

// A bitmap blitted with a raster operation: the mask with SRCAND, the colours with SRCINVERT.
void blit_dib(HDC dc, int x, int y, int width, int height, const std::vector<BYTE>& info, const BYTE* bits, DWORD rop) {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
    HBITMAP bitmap = CreateDIBitmap(dc, header, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(info.data()),
                                    DIB_RGB_COLORS);
    if (!bitmap) return;
    HDC memory = CreateCompatibleDC(dc);
    // GDI will not delete a bitmap while it is selected into a DC, so the old one goes back before
    // the clean-up.
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, width, height, memory, 0, 0, rop);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void draw_resource(HDC dc, int x, int y, const IconResource& icon) {
    static constexpr RGBQUAD kMaskColors[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // The mask must go first. Where it is 0, SRCAND blackens the screen, and XOR with black then
    // leaves the icon's own colour. Where it is 1, the screen survives the AND, and a black colour
    // pixel leaves it unchanged in the XOR.
    blit_dib(dc, x, y, icon.width, icon.height, dib_header(icon.width, icon.height, 1, kMaskColors),
             icon.mask_bits.data(), SRCAND);
    blit_dib(dc, x, y, icon.width, icon.height, dib_header(icon.width, icon.height, icon.bits_per_pixel, icon.colors),
             icon.color_bits.data(), SRCINVERT);
}

// The system icons are drawn rather than stored: a white sign on a coloured disc.
void draw_system(HDC dc, int x, int y, WORD id) {
    struct SystemIcon {
        WORD id;
        COLORREF disc;
        char sign;
    };
    // IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION and IDI_ASTERISK; any other is IDI_APPLICATION.
    static constexpr SystemIcon kSigns[] = {
        {32513, RGB(255, 0, 0), 'X'},
        {32514, RGB(0, 128, 0), '?'},
        {32515, RGB(255, 255, 0), '!'},
        {32516, RGB(0, 0, 255), 'i'},
    };
    COLORREF disc = RGB(255, 255, 255);
    char sign = ' ';
    for (const SystemIcon& icon : kSigns) {
        if (icon.id == id) {
            disc = icon.disc;
            sign = icon.sign;
        }
    }
    const int c = kIconSize / 2;
    for (int row = 0; row < kIconSize; ++row) {
        for (int col = 0; col < kIconSize; ++col) {
            const int dx = col - c;
            const int dy = row - c;
            // Squared distance from the centre at (16, 16) avoids a square root. On row 16, column
            // 30 gives 14 * 14 = 196 and is disc, column 31 gives 225 and is the black ring.
            // Corners are beyond both and keep the background.
            const int d = dx * dx + dy * dy;
            if (d <= 14 * 14)
                SetPixel(dc, x + col, y + row, disc);
            else if (d <= 15 * 15)
                SetPixel(dc, x + col, y + row, RGB(0, 0, 0));
        }
    }
    if (sign == ' ') return;
    SetBkMode(dc, TRANSPARENT);
    // The exclamation sign sits on yellow, where white would hardly show, so it is black.
    SetTextColor(dc, id == 32515 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    RECT r{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + kIconSize),
           static_cast<std::int16_t>(y + kIconSize)};
    // The sign is a single char with no terminator, so the length of 1 must be passed.
    DrawText(dc, &sign, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

const IconResource* resource_of(HICON icon) {
    if (!icon || is_system(icon) || icon.value > loaded().size()) return nullptr;
    return loaded()[icon.value - 1u];
}

}  // namespace win16::icons

using namespace win16::icons;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!instance) {
        if (!IS_INTRESOURCE(name)) return HICON();
        // An integer resource carries its number in the pointer itself, so the name is converted
        // here and never read as text.
        const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        if (id < kFirstSystemIcon || id > kLastSystemIcon) return HICON();
        // IDI_APPLICATION, 32512, becomes 0xF001 and IDI_ASTERISK, 32516, becomes 0xF005. DrawIcon
        // undoes this sum, so the two must change together.
        return HICON(static_cast<WORD>(kSystemIconBase + 1 + (id - kFirstSystemIcon)));
    }
    const IconResource* icon = win16::find_icon(instance, name);
    if (!icon) return HICON();
    auto& icons = loaded();
    // Loading the same resource again gives the same handle, as Windows shared resources.
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (icons[i] == icon) return HICON(static_cast<WORD>(i + 1));
    }
    icons.push_back(icon);
    return HICON(static_cast<WORD>(icons.size()));
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    if (!dc || !icon) return FALSE;
    if (is_system(icon)) {
        draw_system(dc, x, y, static_cast<WORD>(kFirstSystemIcon + (icon.value - kSystemIconBase - 1)));
        return TRUE;
    }
    const IconResource* resource = resource_of(icon);
    if (!resource) return FALSE;
    draw_resource(dc, x, y, *resource);
    return TRUE;
}

// Icons are shared resources that live as long as the program: nothing to free.
BOOL DestroyIcon(HICON icon) { return icon ? TRUE : FALSE; }
