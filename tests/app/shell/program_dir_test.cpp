#include <gtest/gtest.h>

#include <cstring>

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
        char path[144];
        std::strcpy(path, c.path);
        cut_to_directory(path);
        EXPECT_STREQ(path, c.directory) << c.path;
    }
}

}  // namespace
