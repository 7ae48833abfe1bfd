#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <win16/runtime.h>

#include "shell/app_state.h"
#include "shell/program_dir.h"

namespace {

TEST(ProgramDirTest, KeepsThePathUpToItsLastBackslashOrColon) {
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"C:\\APPS\\PROG.EXE", "C:\\APPS\\"},
        {"C:PROG.EXE", "C:"},
        {"C:\\PROG.EXE", "C:\\"},
        {"C:\\VMR\\SUB\\VMR.EXE", "C:\\VMR\\SUB\\"},
        {"C:\\VMR\\", "C:\\VMR\\"},
        {"PROG.EXE", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        char path[TEXT_SIZE];
        std::strcpy(path, c.path);
        cut_to_directory(path);
        EXPECT_STREQ(path, c.directory) << c.path;
    }
}

TEST(ProgramDirTest, ComesFromTheProgramsOwnModuleFile) {
    const ProgramImage image{"QUILN", "Screen Saver", "VMR.EXE", nullptr, 0, nullptr, 0, nullptr, nullptr};
    std::string error;
    app = AppState{};
    ASSERT_TRUE(win16::load_program(image, &app.h_instance, &error)) << error;
    read_program_dir();
    EXPECT_STREQ(app.program_dir, "C:\\VMR\\");
    win16::unload_program();
}

}  // namespace
