// What the test probes share: each line they print reaches the test at once, and the
// commands a test appends to a file, one a line, are taken up at each tick of their timer.
#pragma once

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace probe {

inline void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class CommandFile {
public:
    // The file named by "command-file=PATH" on the command line (no file without one).
    void name_from(const char* command_line) {
        if (const char* p = std::strstr(command_line, "command-file=")) {
            path_ = p + 13;
            path_ = path_.substr(0, path_.find(' '));
        }
    }

    // Runs each line that has come since the last call, in order. A command that opens a
    // dialog runs the next ones from the dialog's own loop, as timer ticks go on there.
    void run_new(void (*run)(const std::string& command)) {
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        while (done_ < lines.size()) run(lines[done_++]);
    }

private:
    std::string path_;
    std::size_t done_ = 0;
};

}  // namespace probe
