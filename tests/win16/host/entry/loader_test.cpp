// vmr --load with a stand-in for the program: what the copy it starts is given, and a
// WIN.INI it cannot read. (tests/scripts/install_test.sh runs the installed loader against
// LOAD lines of every kind.)
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct LoadRun {
    int exit_code = -1;
    std::vector<std::string> started;  // the stand-in's lines: one for each copy started
    std::vector<std::string> errors;   // the lines on standard error
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* made : {"runtime", "windows", "photos"}) fs::create_directories(dir / made);
        fs::permissions(dir / "runtime", fs::perms::owner_all);
    }

    void write_win_ini(const std::string& text) const {
        std::ofstream(dir / "windows" / "WIN.INI", std::ios::binary) << text;
    }

    // Runs the loader in the test's directory. Its standard output is read to its end, which
    // comes when the loader and every copy it started have ended: they all hold it open.
    LoadRun load(const std::string& arguments = "--host=headless --windows-dir=windows") const {
        const std::string command = "cd '" + dir.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u WIN16_WINDOWS_DIR HOME='" +
                                    (dir / "home").string() + "' XDG_RUNTIME_DIR='" + (dir / "runtime").string() +
                                    "' timeout -k 5 20 '" + LOAD_STAND_IN + "' --load " + arguments + " 2>err.txt";
        LoadRun run;
        std::FILE* out = ::popen(command.c_str(), "r");
        if (out == nullptr) return run;
        std::string text;
        char chunk[4096];
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, out)) > 0;) text.append(chunk, got);
        const int status = ::pclose(out);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.started = lines_of(text);
        std::ifstream err(dir / "err.txt");
        run.errors = lines_of(std::string(std::istreambuf_iterator<char>(err), {}));
        return run;
    }

    vmr_test::TempDir scratch{"vmr-loader"};
    const fs::path& dir = scratch.path();
};

// The copy is told to come up minimised and without the activation (SW_SHOWMINNOACTIVE), in
// the loader's Windows directory, with the other host options the loader was given.
TEST_F(Loader, TheProgramStartsMinimisedWithTheLoadersOptions) {
    write_win_ini("[windows]\r\nLOAD=C:\\VMR\\VMR.EXE\r\n");
    const LoadRun run = load("--host=headless --program-dir=photos --session=desk --windows-dir=windows --show=normal");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.errors.empty()) << testing::PrintToString(run.errors);
    ASSERT_EQ(run.started.size(), 1u);
    const std::string windows = fs::canonical(dir / "windows").string();
    EXPECT_EQ(run.started[0], "started show=7 --host=headless --program-dir=photos --session=desk --windows-dir=" +
                                  windows + " --show=minimized");
}

// What cannot be read is said in one line, and nothing starts.
TEST_F(Loader, AWinIniThatCannotBeReadStartsNothing) {
    fs::create_directory(dir / "windows" / "WIN.INI");
    const LoadRun run = load();
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.started.empty());
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_NE(run.errors[0].find("cannot read"), std::string::npos) << run.errors[0];

    const LoadRun extra = load("--host=headless --windows-dir=windows -- /s");
    EXPECT_EQ(extra.exit_code, 2);
    EXPECT_NE(extra.errors.at(0).find("--load takes no program arguments"), std::string::npos) << extra.errors[0];
}

}  // namespace
