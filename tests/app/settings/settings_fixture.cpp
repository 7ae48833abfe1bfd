#include "settings_fixture.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "render/dib.h"
#include "shell/app_state.h"
#include "win16/inspect.h"
#include "win16/module.h"
#include "win16/runtime.h"

namespace settings_test {

namespace {

// The decoder is a plain function reached through an export table, so this pointer is its only way
// to the fixture. It is set between SetUp() and TearDown(); while it is null, calls go unrecorded.
std::vector<DecodeCall>* decode_log = nullptr;

// A file that cannot be opened gives an empty string, which dib_of() then treats as a failing
// photo.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The packed DIB a photo text describes, or nothing for one that fails.
std::optional<std::vector<std::uint8_t>> dib_of(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    int width = 0, height = 0, bits = 0, clr_used = 0, extra = 0;
    if (!(in >> width >> height >> bits >> clr_used >> extra) || width <= 0 || height <= 0) return std::nullopt;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biClrUsed = static_cast<DWORD>(clr_used);
    // Rows are padded to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 is
    // 8, so a row takes 32 bytes and not 30.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
    const std::size_t table = dib_color_bytes(&header);
    // Header, colour table and bits are all overwritten below, so the 0xEE filling stays only in
    // the extra bytes at the end.
    std::vector<std::uint8_t> dib(sizeof header + table + header.biSizeImage + static_cast<std::size_t>(extra), 0xEE);
    std::memcpy(dib.data(), &header, sizeof header);
    for (std::size_t i = 0; i < table; ++i) dib[sizeof header + i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0 : i);
    for (std::size_t i = 0; i < header.biSizeImage; ++i) {
        // Photos of equal size still differ by their names, which lets a test tell which one was
        // decoded. The name must not be empty.
        dib[sizeof header + table + i] = static_cast<std::uint8_t>(name[i % name.size()]);
    }
    return dib;
}

// Returns 0 for success and -1 for failure. The call is logged before anything can fail, so failed
// decodes count too, and on failure neither the handle nor the palette is written.
std::int16_t stand_in_expand(LPCSTR path, HGLOBAL* dib, DWORD, void* palette, DWORD flags, WORD (*abort)()) {
    DecodeCall call;
    call.path = path ? path : "";
    call.flags = flags;
    call.had_abort_proc = abort != nullptr;
    call.cursor_shape = win16::inspect::cursor().shape;
    call.capture = GetCapture();
    if (decode_log) decode_log->push_back(call);

    const std::optional<std::filesystem::path> host = win16::resolve_dos_path(call.path);
    // With no photo to name, the program passes just its directory, which resolves but cannot be
    // decoded.
    if (!host || std::filesystem::is_directory(*host)) return -1;
    const std::string name = host->filename().string();
    const std::optional<std::vector<std::uint8_t>> bytes = dib_of(read_text(*host), name);
    if (!bytes) return -1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes->size()));
    if (!block) return -1;
    std::memcpy(GlobalLock(block), bytes->data(), bytes->size());
    GlobalUnlock(block);
    *dib = block;
    // A palette CreatePalette accepts: 16 grey entries.
    auto* logical = static_cast<LOGPALETTE*>(palette);
    logical->palVersion = 0x300;
    logical->palNumEntries = 16;
    // The entries follow two 16-bit fields, hence the offset of 4; the caller's buffer needs 4 +
    // 16 * 4 = 68 bytes.
    auto* entries = reinterpret_cast<PALETTEENTRY*>(static_cast<BYTE*>(palette) + 4);
    for (int i = 0; i < 16; ++i) entries[i] = PALETTEENTRY{BYTE(i * 16), BYTE(i * 16), BYTE(i * 16), 0};
    return 0;
}

const ModuleExport kDecoderExports[] = {{1, "IMAGE_EXPAND_MEM", WIN16_EXPORT_FN(stand_in_expand)}};
const ModuleExportTable kDecoder{"SORNDEC", kDecoderExports, 1};

using vmr_test::centre_of;
using vmr_test::click_at;

}  // namespace

std::string photo_text(int width, int height, int bits, int clr_used, int extra) {
    std::ostringstream text;
    text << width << ' ' << height << ' ' << bits << ' ' << clr_used << ' ' << extra;
    return text.str();
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    const std::string text = read_text(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void SettingsTest::SetUp() {
    ProgramTest::SetUp();
    std::filesystem::create_directories(program_dir());
    win16::set_mounts({program_dir(), windows_dir()});
    // TearDown() here does not unregister the module, so the name is freed before it is registered
    // again.
    win16::unregister_module("SORNDEC");
    win16::register_module(&kDecoder);
    decode_log = &decodes;
}

void SettingsTest::TearDown() {
    // The log dies with the fixture, so the pointer is dropped first.
    decode_log = nullptr;
    ProgramTest::TearDown();
}

int SettingsTest::run() {
    const int result = run_program();
    EXPECT_TRUE(host.steps.empty()) << host.steps.size() << " steps never ran";
    return result;
}

int SettingsTest::run_again() {
    const int result = run();
    win16::user::reset_window_manager();
    app = AppState{};
    decodes.clear();
    host.close_posted = false;
    // The error_code overload keeps a missing WIN.INI from throwing. Photos stay in place for the
    // next start.
    std::error_code error;
    std::filesystem::remove(windows_dir() / "WIN.INI", error);
    return result;
}

void SettingsTest::make_photo(const std::string& host_name, const std::string& text, unsigned mode) const {
    const std::filesystem::path path = program_dir() / host_name;
    // The temporary stream is closed at the end of this statement, so the text is written before
    // the mode can make the file read-only.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

HWND SettingsTest::control(int id) { return GetDlgItem(app.hwnd_settings, id); }

void SettingsTest::click_control(int id) {
    RECT r;
    GetWindowRect(control(id), &r);
    click_at(centre_of(r));
}

void SettingsTest::click_spin(int id, bool up) {
    RECT r;
    GetWindowRect(control(id), &r);
    // A quarter of the height in from either edge is the middle of that half: with top 100 and
    // bottom 140, up clicks at 110 and down at 129.
    const int quarter = (r.bottom - r.top) / 4;
    POINT at = centre_of(r);
    at.y = static_cast<std::int16_t>(up ? r.top + quarter : r.bottom - 1 - quarter);
    click_at(at);
}

void SettingsTest::type(const std::string& text) {
    for (char ch : text) {
        win16::host::InputEvent event;
        const bool upper = ch >= 'A' && ch <= 'Z';
        // Key codes for letters are those of the capitals, so 'a' and 'A' share one and differ in
        // shift. Other characters pass their own code, which fits digits and the space but not
        // punctuation.
        event.vk = static_cast<WORD>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        event.ch = ch;
        event.shift = upper;
        event.kind = win16::host::InputKind::KeyDown;
        win16::user::inject_input(event);
        event.kind = win16::host::InputKind::KeyUp;
        win16::user::inject_input(event);
    }
}

std::vector<std::uint8_t> SettingsTest::expected_dib(const std::string& text, const std::string& name) {
    return dib_of(text, name).value_or(std::vector<std::uint8_t>{});
}

}  // namespace settings_test
