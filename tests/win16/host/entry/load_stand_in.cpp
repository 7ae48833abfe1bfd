// Stands in for the screen saver when the loader is tested: a program whose file is
// C:\VMR\VMR.EXE and that, once started, prints one line with the show command WinMain was
// given and the host options it was started with, and ends.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <windows.h>

#include "win16/entry.h"

namespace {

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string words((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string line = "started show=" + std::to_string(show);
    // The first word is the executable.
    for (std::size_t at = words.find('\0'); at != std::string::npos && at + 1 < words.size();) {
        const std::size_t end = words.find('\0', at + 1);
        line += ' ' + words.substr(at + 1, end - at - 1);
        at = end;
    }
    std::printf("%s\n", line.c_str());
    return 0;
}

}  // namespace

extern const ProgramImage win16_program_image = {
    "QUILN", "loader stand-in", "VMR.EXE", nullptr, 0, nullptr, 0, nullptr, WinMain,
};
