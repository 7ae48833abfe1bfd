// A clean window session for the program's code: a headless display, the virtual clock,
// a host that never blocks, a zeroed application state, and a fresh temporary directory
// mounted as the program directory C:\VMR\.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/app_state.h"
#include "temp_dir.h"
#include "win16/display.h"
#include "win16/host.h"
#include "win16/inspect.h"
#include "win16/runtime.h"

namespace app_test {

// Nothing is scripted: a wait hands over no input and returns at once.
class IdleHost : public win16::host::Host {
public:
    void wait(std::optional<DWORD>) override {}
    void poll(win16::host::PollPoint) override {}
    void sleep(DWORD) override {}
    void present() override {}
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        win16::display::configure(display_mode());
        win16::use_virtual_clock();
        win16::host::install(&host);
        win16::user::reset_window_manager();
        app = AppState{};
        root = scratch.path();
        program = root / "program";
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(root / "windows");
        win16::set_mounts({program, root / "windows"});
        lstrcpy(app.program_dir, "C:\\VMR\\");
    }

    void TearDown() override {
        win16::user::reset_window_manager();
        win16::host::install(nullptr);
        win16::set_mounts({});
        win16::use_real_clock();
    }

    virtual win16::display::Mode display_mode() const { return {640, 480, win16::display::Depth::TrueColor}; }

    void make_file(const std::string& host_name) const { std::ofstream(program / host_name) << "x"; }

    IdleHost host;
    vmr_test::TempDir scratch{"vmr-photos"};
    std::filesystem::path root;
    std::filesystem::path program;
};

}  // namespace app_test
