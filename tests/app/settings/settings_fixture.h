// The program run in this process with a program directory of the test's own, whose photo
// files tell a stand-in decoder what to deliver, so that the settings dialog, its commands
// and the files they write can be watched step by step.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../shell/program_fixture.h"

namespace settings_test {

// A photo file's text, which the stand-in decoder reads: "WIDTH HEIGHT BITS CLRUSED EXTRA"
// gives a DIB of that size, bit count and biClrUsed, with EXTRA bytes more in its block
// than the bitmap needs; its bits repeat the file's name. "fail" (or anything else) fails.
std::string photo_text(int width, int height, int bits, int clr_used = 0, int extra = 0);

// What the stand-in decoder saw, call by call.
struct DecodeCall {
    std::string path;
    DWORD flags = 0;
    bool had_abort_proc = false;
    std::string cursor_shape;  // the cursor shown while it ran
    HWND capture;              // the window holding the mouse capture while it ran
};

class SettingsTest : public shell_test::ProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the program directory (C:\VMR\), and its mode bits.
    void make_photo(const std::string& host_name, const std::string& text = "fail", unsigned mode = 0644) const;
    std::filesystem::path windows_dir() const { return root / "windows"; }
    std::filesystem::path program_dir() const { return root / "program"; }

    // WinMain's result, once every step has run (a step left over fails the test).
    int run();
    // Another start in the same test: a fresh session, a zeroed state and no WIN.INI, unless
    // the test writes one after this.
    int run_again();

    static HWND control(int id);  // of the settings dialog
    // A click at the centre of a settings control (or of its upper or lower half).
    static void click_control(int id);
    static void click_spin(int id, bool up);
    static void type(const std::string& text);
    // The DIB the stand-in decoder makes of a photo text and name, as the bitmap file holds it.
    static std::vector<std::uint8_t> expected_dib(const std::string& text, const std::string& name);

    std::vector<DecodeCall> decodes;
};

std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

}  // namespace settings_test
