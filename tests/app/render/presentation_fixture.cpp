/*
 * Gives the presentation tests a loaded program with real windows and resources, while the decoder
 * and transition modules are replaced by recording ones. Two global scripts carry the exchange:
 * tests set the answers in decoder and transitions, and the replacements write down there what
 * they were called with. SetUp registers the modules, and start then loads the program and creates
 * the windows on a chosen display, as often as a test needs. The remaining helpers read pixels and
 * hardware colours or count live resources, so that a test can compare before and after.
 */
#include "presentation_fixture.h"

#include <cstring>

#include "../program_stand_in.h"
#include "resources/resource_table.h"
#include "shell/imports.h"
#include "shell/main_window.h"
#include "win16/module.h"

namespace render_test {

DecoderScript decoder;
TransitionScript transitions;

namespace {

// A module pauses on the virtual clock, so a transition paced by it still ends. The photo
// pass never waits for input: a wait that would block is counted and answered with Esc (which
// ends a menu loop) and the clock moves on to the next timer, so a test fails instead of hanging.
class ClockHost : public app_test::IdleHost {
public:
    void wait(std::optional<DWORD> deadline) override {
        // The signed difference stays right when the tick counter wraps: with a deadline of 5 and
        // a clock of 0xFFFFFFFB it is 10, still ahead. A deadline already reached returns at once
        // and is not counted as blocking.
        if (deadline && static_cast<std::int32_t>(*deadline - GetTickCount()) <= 0) return;
        ++blocking_waits;
        press(VK_ESCAPE);
        if (deadline) win16::set_virtual_clock(*deadline);
    }
    void sleep(DWORD ms) override { win16::advance_virtual_clock(ms); }

    int blocking_waits = 0;
};
ClockHost clock_host;

// Builds a DIB of one plain colour, so a single sampled pixel tells which photo is on screen.
// Indexed depths reach that colour through table entry 1, which palette_entry maps to
// decoder.color. The block is returned unlocked.
HGLOBAL make_dib() {
    const bool indexed = decoder.bit_count <= 8;
    const DWORD table_bytes = indexed ? kPaletteEntries * sizeof(RGBQUAD) : 0;
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8 units, so
    // 32 bytes.
    const DWORD stride = (static_cast<DWORD>(decoder.width) * decoder.bit_count + 31) / 32 * 4;
    const DWORD size = sizeof(BITMAPINFOHEADER) + table_bytes + stride * static_cast<DWORD>(decoder.height);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* start = static_cast<BYTE*>(GlobalLock(block));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = decoder.width;
    header.biHeight = decoder.height;
    header.biPlanes = 1;
    // Only the header lies about the depth. The size and the pixels still follow
    // decoder.bit_count, so the block itself stays well formed.
    header.biBitCount = decoder.bad_header ? 7 : decoder.bit_count;
    header.biClrUsed = indexed ? kPaletteEntries : 0;
    std::memcpy(start, &header, sizeof header);
    auto* table = reinterpret_cast<RGBQUAD*>(start + sizeof header);
    for (int i = 0; indexed && i < kPaletteEntries; ++i) {
        const COLORREF c = palette_entry(i);
        table[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
    }
    BYTE* bits = start + sizeof header + table_bytes;
    for (int y = 0; y < decoder.height; ++y) {
        // Rows are written in storage order without flipping, which makes no difference as they
        // are all the same.
        BYTE* row = bits + stride * static_cast<DWORD>(y);
        for (int x = 0; x < decoder.width; ++x) {
            switch (decoder.bit_count) {
                case 24:
                    row[3 * x] = GetBValue(decoder.color);
                    row[3 * x + 1] = GetGValue(decoder.color);
                    row[3 * x + 2] = GetRValue(decoder.color);
                    break;
                case 8: row[x] = 1; break;
                // Each byte holds two 4-bit pixels, both of index 1, so writing it once for either
                // pixel gives the same result.
                default: row[x / 2] = 0x11; break;
            }
        }
    }
    GlobalUnlock(block);
    return block;
}

// Fills the block in the LOGPALETTE layout: version and count take the first 4 bytes, then each
// entry takes 4, red first. Entry 2 therefore starts at byte 12. The flags byte of an entry is not
// written and keeps what the caller put there.
void write_palette(void* palette_block) {
    auto* bytes = static_cast<BYTE*>(palette_block);
    const WORD head[2] = {decoder.palette_version, kPaletteEntries};
    std::memcpy(bytes, head, sizeof head);
    for (int i = 0; i < kPaletteEntries; ++i) {
        const COLORREF c = palette_entry(i);
        bytes[4 + 4 * i] = GetRValue(c);
        bytes[5 + 4 * i] = GetGValue(c);
        bytes[6 + 4 * i] = GetBValue(c);
    }
}

std::int16_t stand_in_expand(LPCSTR path, HGLOBAL* dib, DWORD, void* palette_block, DWORD flags, WORD (*abort_proc)()) {
    ++decoder.calls;
    decoder.paths.emplace_back(path ? path : "");
    decoder.flags = flags;
    decoder.had_abort_proc = abort_proc != nullptr;
    // The key is pressed before the questions below, so an abort callback that watches input can
    // notice it within the same decode.
    if (decoder.key_during_decode) press('K');
    // A decoder asks now and then whether to stop.
    bool stopped = false;
    for (int i = 0; i < 3 && abort_proc && !stopped; ++i) stopped = abort_proc() != 0;
    // Runs after the abort questions and before the DIB exists, so input a test injects here is
    // not seen by this decode's callback.
    if (decoder.during) decoder.during();
    // A scripted failure wins over the -5 for a stop. Without fail_on_abort a stopped decoder
    // still delivers its photo, which covers a decoder that finishes despite the request.
    if (decoder.result < 0 || (stopped && decoder.fail_on_abort)) return decoder.result < 0 ? decoder.result : -5;
    *dib = make_dib();
    write_palette(palette_block);
    return decoder.result;
}

const ModuleExport kDecoderExports[] = {{1, "IMAGE_EXPAND_MEM", WIN16_EXPORT_FN(stand_in_expand)}};
const ModuleExportTable kDecoder{"SORNDEC", kDecoderExports, 1};

// Looks with PM_NOREMOVE, so recording a transition does not swallow input that the program has
// yet to handle.
bool input_queued() {
    MSG msg;
    return PeekMessage(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) ||
           PeekMessage(&msg, NULL, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
}

// Records the arguments, the state of the scratch block and the source pixel before anything is
// drawn, then runs the test's hook and copies the picture in one step. The call is stored before
// the hook runs, so the hook can find it under the index it is given.
WORD recording_transition(HDC dest, std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height, HDC source,
                          std::int16_t source_x, std::int16_t source_y, DWORD rop, WORD effect, WORD field2,
                          WORD field3, WORD field4, WORD constant, WORD field5, DWORD field6, HGLOBAL scratch) {
    TransitionCall call{dest,   x,      y,      width,  height,   source, source_x, source_y, rop,
                        effect, field2, field3, field4, constant, field5, field6,   scratch};
    call.scratch_size = GlobalSize(scratch);
    // If the scratch block cannot be locked, the fields set in this branch keep their initial
    // values.
    if (const auto* bytes = static_cast<const BYTE*>(GlobalLock(scratch))) {
        call.scratch_zero = true;
        for (DWORD i = 0; i < call.scratch_size; ++i) call.scratch_zero &= bytes[i] == 0;
        if (call.scratch_size >= sizeof call.scratch_words)
            std::memcpy(call.scratch_words, bytes, sizeof call.scratch_words);
        // Back to zero locks means it was handed over unlocked.
        call.scratch_unlocked = !GlobalUnlock(scratch);
    }
    call.source_pixel = GetPixel(source, 0, 0);
    call.input_waiting = input_queued();
    call.proc_instances = win16::live_proc_instances();
    const std::size_t index = transitions.calls.size();
    transitions.calls.push_back(call);
    if (transitions.during) transitions.during(index);
    return BitBlt(dest, x, y, width, height, source, source_x, source_y, rop) ? 1 : 0;
}

// Answers for the latest transition: 0 if there has been none, the scripted status if there is
// one, otherwise 1. With two statuses scripted, the third call has last = 2, which is past the
// list, and reports 1.
WORD recording_status() {
    if (transitions.calls.empty()) return 0;
    const std::size_t last = transitions.calls.size() - 1;
    return last < transitions.statuses.size() ? transitions.statuses[last] : 1;
}

const ModuleExport kTransitionExports[] = {
    {2, nullptr, WIN16_EXPORT_FN(recording_transition)},
    {3, nullptr, WIN16_EXPORT_FN(recording_status)},
};
const ModuleExportTable kTransitions{"DRAVELT", kTransitionExports, 2};

const ProgramImage kProgram{
    "QUILN", "", "VMR.EXE", nullptr, 0, program_imports, program_import_count, &vmr_resource_table, nullptr};

}  // namespace

// Entry 1 follows decoder.color at the time of the call, so the colour must be set before the
// decode that should use it. The others are fixed: entry 2 is 32, 223, 74.
COLORREF palette_entry(int i) {
    if (i == 1) return decoder.color;
    return RGB(static_cast<BYTE>(i * 16), static_cast<BYTE>(255 - i * 16), static_cast<BYTE>(i * 37));
}

Counts counts_now() {
    return Counts{win16::gdi::live_objects(), win16::live_global_blocks(), win16::live_proc_instances()};
}

// A kind of object added to this comparison belongs in the printed form below as well, or a
// failure would show two counts that look equal.
bool operator==(const Counts& a, const Counts& b) {
    const auto& x = a.objects;
    const auto& y = b.objects;
    return x.dc == y.dc && x.bitmap == y.bitmap && x.palette == y.palette && x.brush == y.brush && x.pen == y.pen &&
           x.font == y.font && a.blocks == b.blocks && a.proc_instances == b.proc_instances;
}

std::ostream& operator<<(std::ostream& out, const Counts& c) {
    return out << "dc " << c.objects.dc << ", bitmap " << c.objects.bitmap << ", palette " << c.objects.palette
               << ", brush " << c.objects.brush << ", pen " << c.objects.pen << ", font " << c.objects.font
               << ", blocks " << c.blocks << ", proc instances " << c.proc_instances;
}

// No program is loaded yet, so a test has to call start before it uses any window.
void PresentationTest::SetUp() {
    WindowTest::SetUp();
    win16::host::install(&clock_host);
    clock_host.blocking_waits = 0;
    decoder = DecoderScript{};
    transitions = TransitionScript{};
    app_test::hook_activity = 0;
    app_test::hook_activity_asks = 0;
    win16::register_module(&app_test::kStandInHook);
    win16::register_module(&kDecoder);
    win16::register_module(&kTransitions);
}

void PresentationTest::TearDown() {
    // The program goes first, because it is bound to the modules that are unregistered after it.
    win16::unload_program();
    win16::unregister_module("VARNOKE");
    win16::unregister_module("SORNDEC");
    win16::unregister_module("DRAVELT");
    WindowTest::TearDown();
}

void PresentationTest::start(const win16::display::Mode& mode, bool show_full_screen) {
    // A table of cases starts afresh for each: no windows, no program, a zeroed state.
    win16::unload_program();
    win16::user::reset_window_manager();
    // Zeroing the state also wipes the program directory and the window handles, so it comes after
    // the old windows are gone and before the directory is set.
    app = AppState{};
    lstrcpy(app.program_dir, "C:\\VMR\\");
    decoder = DecoderScript{};
    transitions = TransitionScript{};
    // The display mode is set before loading and window creation, so both already see the size and
    // depth under test.
    win16::display::configure(mode);
    std::string error;
    HINSTANCE instance;
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for a
    // fatal failure itself.
    ASSERT_TRUE(win16::load_program(kProgram, &instance, &error)) << error;
    ASSERT_TRUE(register_classes(instance));
    ASSERT_TRUE(create_windows(instance, SW_SHOWNORMAL));
    if (show_full_screen) {
        ShowWindow(app.hwnd_full, SW_SHOWNORMAL);
        UpdateWindow(app.hwnd_full);
    }
    // Cleared last, so that driver calls and waits caused by creating and painting the windows do
    // not count towards the test.
    win16::gdi::clear_driver_calls();
    clock_host.blocking_waits = 0;
}

int PresentationTest::blocking_waits() { return clock_host.blocking_waits; }

COLORREF PresentationTest::pixel(int x, int y) {
    HDC dc = GetDC(app.hwnd_full);
    const COLORREF color = GetPixel(dc, x, y);
    ReleaseDC(app.hwnd_full, dc);
    return color;
}

// Gives the window a known colour, so a test can tell pixels drawn later from those left
// untouched.
void PresentationTest::paint_full_screen(COLORREF color) {
    HDC dc = GetDC(app.hwnd_full);
    RECT client;
    GetClientRect(app.hwnd_full, &client);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(app.hwnd_full, dc);
}

// Asks the driver for the colour held in one slot of its table, not for what a logical palette
// maps there. The result stays 0 if Escape writes nothing.
COLORREF hardware_color(WORD index) {
    HDC screen = GetDC(NULL);
    COLORREF color = 0;
    Escape(screen, GETCOLORTABLE, sizeof index, &index, &color);
    ReleaseDC(NULL, screen);
    return color;
}

}  // namespace render_test
