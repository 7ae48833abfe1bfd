// SystemParametersInfo with SPI_SETDESKWALLPAPER: a bitmap file painted on the desktop
// behind every window, centred or (TileWallpaper=1 in [Desktop]) tiled, as Windows 3.1 did.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "user/window.h"
#include "win16/display.h"
#include "win16/gdi.h"
#include "win16/host.h"
#include "win16/kernel.h"
#include "win16/runtime.h"
#include "win16/user.h"

namespace win16::user {
namespace {

constexpr char kDesktopSection[] = "Desktop";
constexpr char kNoWallpaper[] = "(None)";
// Far beyond any screen's bitmap (a 4096 × 4096 true-colour one is 48 MiB); a larger file
// is not read into memory.
constexpr std::uintmax_t kLargestFile = std::uintmax_t{256} << 20;
constexpr std::size_t kFileHeaderBytes = sizeof(BITMAPFILEHEADER);

// The file's bytes, or nothing for a file that is missing, unreadable or too large.
std::optional<std::vector<std::uint8_t>> read_host_file(const std::string& dos_path) {
    const std::optional<std::filesystem::path> host = resolve_dos_path(dos_path);
    if (!host) return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*host, error);
    if (error || size < kFileHeaderBytes || size > kLargestFile) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(*host, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

// A device bitmap of the file's picture, or 0 when it is not a bitmap file GDI can read:
// the header, colour table and bits are each checked against the bytes the file holds.
HBITMAP load_bitmap_file(HDC screen, const std::string& dos_path) {
    const std::optional<std::vector<std::uint8_t>> file = read_host_file(dos_path);
    if (!file) return HBITMAP();
    BITMAPFILEHEADER header;
    std::memcpy(&header, file->data(), sizeof header);
    if (header.bfType != 0x4D42 || header.bfOffBits < kFileHeaderBytes || header.bfOffBits > file->size()) {
        return HBITMAP();
    }
    const std::uint8_t* dib = file->data() + kFileHeaderBytes;
    const std::size_t dib_bytes = file->size() - kFileHeaderBytes;
    const std::uint8_t* bits = file->data() + header.bfOffBits;
    const std::size_t bits_bytes = file->size() - header.bfOffBits;
    return gdi::create_dib_bitmap_bounded(screen, dib, dib_bytes, CBM_INIT, bits, bits_bytes, dib, dib_bytes,
                                          DIB_RGB_COLORS);
}

// Black where the picture does not reach, as the desktop is before any wallpaper.
void paint_desktop(HDC screen, HBITMAP picture, bool tiled) {
    const display::Mode& mode = display::mode();
    PatBlt(screen, 0, 0, mode.width, mode.height, BLACKNESS);
    if (!picture) return;
    BITMAP size{};
    GetObject(picture, sizeof size, &size);
    if (size.bmWidth <= 0 || size.bmHeight <= 0) return;
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, picture);
    if (tiled) {
        for (int y = 0; y < mode.height; y += size.bmHeight) {
            for (int x = 0; x < mode.width; x += size.bmWidth) {
                BitBlt(screen, x, y, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
            }
        }
    } else {
        BitBlt(screen, (mode.width - size.bmWidth) / 2, (mode.height - size.bmHeight) / 2, size.bmWidth, size.bmHeight,
               memory, 0, 0, SRCCOPY);
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
}

bool names_no_wallpaper(const std::string& path) { return path.empty() || path == kNoWallpaper; }

// False, with the desktop as it was, for a file that is not a readable bitmap.
bool set_wallpaper(const std::string& path) {
    HDC screen = GetDC(HWND());
    HBITMAP picture;
    if (!names_no_wallpaper(path)) {
        picture = load_bitmap_file(screen, path);
        if (!picture) {
            ReleaseDC(HWND(), screen);
            return false;
        }
    }
    const bool tiled = GetProfileInt(kDesktopSection, "TileWallpaper", 0) != 0;
    paint_desktop(screen, picture, tiled);
    if (picture) DeleteObject(picture);
    ReleaseDC(HWND(), screen);
    return true;
}

// Windows broadcast the change; lParam names the WIN.INI section that changed. The
// program's own top-level windows are the ones in this process.
void tell_top_level_windows() {
    const std::vector<HWND> windows = z_order();
    for (HWND hwnd : windows) {
        const Window* w = find(hwnd);
        if (w && !w->foreign) SendMessage(hwnd, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(kDesktopSection));
    }
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

BOOL SystemParametersInfo(UINT action, UINT, void* data, UINT flags) {
    if (action != SPI_SETDESKWALLPAPER) return FALSE;
    const std::string path = data ? static_cast<LPCSTR>(data) : "";
    if (!set_wallpaper(path)) return FALSE;
    if (win16::host::installed()) win16::host::current().desktop_changed();
    if (flags & SPIF_UPDATEINIFILE) {
        WriteProfileString(kDesktopSection, "Wallpaper", names_no_wallpaper(path) ? kNoWallpaper : path.c_str());
    }
    if (flags & SPIF_SENDWININICHANGE) tell_top_level_windows();
    return TRUE;
}
