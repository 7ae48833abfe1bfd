#include "program_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "../program_stand_in.h"
#include "win16/display.h"
#include "win16/entry.h"
#include "win16/runtime.h"

namespace shell_test {

namespace {

int installs = 0;
int removals = 0;

WORD stand_in_install() { return ++installs, 1; }
WORD stand_in_remove() { return ++removals, 1; }
WORD stand_in_activity() { return 0; }
std::int16_t stand_in_expand(LPCSTR, HGLOBAL*, DWORD, void*, DWORD, WORD (*)()) { return -1; }

const ModuleExport varnoke_exports[] = {
    {3, nullptr, WIN16_EXPORT_FN(stand_in_install)},
    {4, nullptr, WIN16_EXPORT_FN(stand_in_remove)},
    {5, nullptr, WIN16_EXPORT_FN(stand_in_activity)},
};
const ModuleExportTable varnoke_table{"VARNOKE", varnoke_exports, 3};
const ModuleExport sorndec_exports[] = {{1, "IMAGE_EXPAND_MEM", WIN16_EXPORT_FN(stand_in_expand)}};
const ModuleExportTable sorndec_table{"SORNDEC", sorndec_exports, 1};

// A program that is never told to end would keep the test waiting for ever.
constexpr int kMostWaits = 10000;
int waits_without_steps = 0;

}  // namespace

void StepHost::wait(std::optional<DWORD> deadline) {
    if (deadline && static_cast<std::int32_t>(*deadline - GetTickCount()) <= 0) return;  // a timer is due
    if (!steps.empty()) {
        auto step = std::move(steps.front());
        steps.pop_front();
        step();
        return;
    }
    if (!close_posted && IsWindow(main_window())) {
        close_posted = true;
        // A locked screen refuses Close; the end of the session still ends the program.
        PostMessage(main_window(), app.blank_state != 0 ? WM_ENDSESSION : WM_CLOSE, 1, 0);
        return;
    }
    if (++waits_without_steps > kMostWaits || !deadline) {
        ADD_FAILURE() << "the program waits on after its steps and the close";
        PostQuitMessage(99);
        return;
    }
    win16::set_virtual_clock(*deadline);
}

void StepHost::sleep(DWORD ms) { win16::advance_virtual_clock(ms); }

void ProgramTest::SetUp() {
    win16::display::configure({640, 480, win16::display::Depth::TrueColor});
    win16::use_virtual_clock();
    win16::host::install(&host);
    win16::user::reset_window_manager();
    app = AppState{};
    installs = removals = waits_without_steps = 0;
    root = scratch.path();
    std::filesystem::create_directories(root / "windows");
    // The help files lie beside the built program, its photos in photos/ there.
    win16::set_help_dir(VMR_BIN_DIR);
    win16::set_mounts({std::filesystem::path(VMR_PHOTOS_DIR), root / "windows"});
    win16::register_module(&varnoke_table);
    win16::register_module(&sorndec_table);
    win16::register_module(&app_test::kStandInTransitions);
}

void ProgramTest::TearDown() {
    win16::user::reset_window_manager();
    win16::unregister_module("VARNOKE");
    win16::unregister_module("SORNDEC");
    win16::unregister_module("DRAVELT");
    win16::host::install(nullptr);
    win16::set_mounts({});
    win16::set_help_dir({});
    win16::use_real_clock();
}

int ProgramTest::run_program() {
    HINSTANCE instance;
    std::string error;
    if (!win16::load_program(win16_program_image, &instance, &error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    char command_line[] = "";
    const int result = win16_program_image.win_main(instance, HINSTANCE{}, command_line, SW_SHOWNORMAL);
    win16::unload_program();
    return result;
}

std::string ProgramTest::win_ini() const {
    std::ifstream in(root / "windows" / "WIN.INI", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ProgramTest::write_win_ini(const std::string& text) const {
    std::ofstream(root / "windows" / "WIN.INI", std::ios::binary) << text;
}

void ProgramTest::click(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    vmr_test::click_at(vmr_test::centre_of(r));
}

HWND visible_window_titled(const std::string& title) {
    for (const auto& window : win16::inspect::top_level_windows()) {
        if (window.visible && window.title == title) return window.hwnd;
    }
    return HWND{};
}

HWND main_window() { return FindWindow("vmr_class", NULL); }

std::string window_text(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

int hook_installs() { return installs; }
int hook_removals() { return removals; }

}  // namespace shell_test
