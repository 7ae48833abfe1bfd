// The program run in this process: its real image loaded by the loader, stand-ins for the
// activity hook and the decoder, and a host that plays the test's steps one per wait, so
// that a test can act between the messages of start-up and of the message loop.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "injected_input.h"
#include "shell/app_state.h"
#include "temp_dir.h"
#include "win16/host.h"
#include "win16/inspect.h"

namespace shell_test {

class StepHost : public win16::host::Host {
public:
    void wait(std::optional<DWORD> deadline) override;
    void poll(win16::host::PollPoint) override {}
    void sleep(DWORD ms) override;
    void present() override {}

    std::deque<std::function<void()>> steps;
    bool close_posted = false;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs at the next wait of the program (in whatever loop it is), one step per wait.
    // Once the steps are done the main window is closed.
    void then(std::function<void()> step) { host.steps.push_back(std::move(step)); }
    // WinMain's result; the program's module is unloaded again afterwards.
    int run_program();

    std::string win_ini() const;
    void write_win_ini(const std::string& text) const;

    // Input as a person makes it; the program reads it at its next GetMessage.
    static void press(WORD vk, bool alt = false) { vmr_test::press(vk, alt); }
    static void click(HWND window);

    StepHost host;
    vmr_test::TempDir scratch{"vmr-program"};
    std::filesystem::path root;
};

// The visible top-level window with this caption, or 0.
HWND visible_window_titled(const std::string& title);
HWND main_window();  // the window of class vmr_class, visible or not, or 0
std::string window_text(HWND hwnd);
// Hook calls made through the stand-in activity library since SetUp.
int hook_installs();
int hook_removals();

}  // namespace shell_test
