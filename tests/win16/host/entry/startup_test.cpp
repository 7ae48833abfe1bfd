// A program's start as a person meets it at the command line: which host it chooses, what it
// says when it cannot start, and what it refuses to take as its Windows directory or script.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct StartRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An X display number no server listens on here.
std::string dead_display() {
    for (int n = 9100;; ++n) {
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
    }
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "runtime");
        fs::permissions(dir / "runtime", fs::perms::owner_all);
        fs::create_directories(dir / "windows");
        std::ofstream(dir / "session.txt") << "wait 100\n";
    }

    // Runs the probe program in the test's directory with nothing of the machine's desktop or
    // settings in its environment but `environment` (NAME=value words). A start that does not
    // end within 20 s is stopped: the exit code is then timeout's 124.
    StartRun run(const std::string& arguments, const std::string& environment = "") const {
        const std::string command = "cd '" + dir.string() +
                                    "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u WIN16_WINDOWS_DIR"
                                    " XDG_CONFIG_HOME= HOME='" +
                                    (dir / "home").string() + "' XDG_RUNTIME_DIR='" + (dir / "runtime").string() +
                                    "' " + environment + " timeout -k 5 20 '" + PROBE_PROGRAM + "' " + arguments +
                                    " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        StartRun result;
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = slurp(dir / "out.txt");
        result.err = slurp(dir / "err.txt");
        return result;
    }

    vmr_test::TempDir scratch{"vmr-startup"};
    const fs::path& dir = scratch.path();
};

struct Case {
    const char* arguments;
    const char* environment;
    int exit_code;
    const char* expected;  // in standard output for exit 0, else in standard error
};

void expect_runs(const StartRun& run, const Case& c) {
    const std::string what = std::string(c.arguments) + " " + c.environment;
    EXPECT_EQ(run.exit_code, c.exit_code) << what << "\n" << run.err;
    const std::string& text = c.exit_code == 0 ? run.out : run.err;
    EXPECT_NE(text.find(c.expected), std::string::npos) << what << ":\n" << text;
    if (c.exit_code != 0) {
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << what << ": one line:\n" << run.err;
    }
}

// Real windows unless a headless option is given; with no X display to show them on, the
// start says so at once instead of running on where no one sees it.
TEST_F(Startup, TheHostIsChosenByTheOptionsAndTheDisplay) {
    const std::string dead = "DISPLAY=" + dead_display();
    // SDL keeps what its D-Bus connection allocated once it tried a display, SDL_Quit or not;
    // the leak checker would turn that into an abort of the failed start in a sanitizer build.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string sdl_dead = dead + " ASAN_OPTIONS='" + (sanitizer ? std::string(sanitizer) + ":" : "") +
                                 "detect_leaks=0'";
    const std::string wayland_only = "WAYLAND_DISPLAY=wayland-0";
    const std::string elsewhere = sdl_dead + " SDL_VIDEODRIVER=offscreen";
    const std::string version = std::string("probe_program ") + VMR_VERSION + "\n";
    const Case cases[] = {
        {"", "", 1, "no display"},
        {"--windows-dir=windows", "", 1, "DISPLAY is not set"},
        {"", wayland_only.c_str(), 1, "no display"},
        {"", sdl_dead.c_str(), 1, "cannot open the X display :"},
        {"--host=sdl", sdl_dead.c_str(), 1, "cannot open the X display :"},
        {"--host=sdl", elsewhere.c_str(), 1, "cannot open the X display :"},
        {"-h", "", 0, "usage: probe_program"},
        {"--help", dead.c_str(), 0, "--version"},
        {"-V", "", 0, version.c_str()},
        {"--version", "", 0, version.c_str()},
        {"--windows-dir=windows --script=session.txt", dead.c_str(), 0, "start"},
        {"--windows-dir=windows --tick=5", dead.c_str(), 0, "start"},
        {"--windows-dir=windows --clock=real", "", 0, "start"},
        {"--windows-dir=windows --display=640x480x8", "", 0, "start"},
        {"--windows-dir=windows --host=headless", dead.c_str(), 0, "start"},
        {"--host=sdl --script=session.txt", "", 2, "--script is an option of the headless host"},
    };
    for (const Case& c : cases) {
        expect_runs(run(c.arguments, c.environment), c);
    }
    EXPECT_EQ(run("-V").out, version) << "the version alone";
}

// A Windows directory named by hand must be there; only the default one is made, private.
TEST_F(Startup, AWindowsDirectoryNamedByHandMustExist) {
    std::ofstream(dir / "a-file") << "not a directory";
    const Case cases[] = {
        {"--host=headless --windows-dir=missing/deeper", "", 2, "'missing/deeper' (--windows-dir) does not exist"},
        {"--host=headless --windows-dir=a-file", "", 2, "'a-file' (--windows-dir) is not a directory"},
        {"--host=headless --windows-dir=/etc/passwd", "", 2, "is not a directory"},
        {"--host=headless", "WIN16_WINDOWS_DIR=missing", 2, "'missing' ($WIN16_WINDOWS_DIR) does not exist"},
        {"--host=headless", "WIN16_WINDOWS_DIR=a-file", 2, "is not a directory"},
        {"--host=headless --windows-dir=windows", "WIN16_WINDOWS_DIR=missing", 0, "start"},
    };
    for (const Case& c : cases) {
        expect_runs(run(c.arguments, c.environment), c);
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_FALSE(fs::exists(dir / "home")) << "nothing of the default is made when a directory is named";

    const StartRun by_default = run("--host=headless");
    EXPECT_EQ(by_default.exit_code, 0) << by_default.err;
    for (const char* made : {"home", "home/.config", "home/.config/vistamere"}) {
        struct stat info {};
        ASSERT_EQ(::stat((dir / made).c_str(), &info), 0) << made;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << made;
        EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
    }
}

// A script is a regular file of at most 16 MiB; anything else is refused in one line, at once.
TEST_F(Startup, AScriptMustBeARegularFileOfAtMostSixteenMebibytes) {
    fs::create_directory(dir / "a-dir");
    ASSERT_EQ(::mkfifo((dir / "a-fifo").c_str(), 0600), 0);
    std::ofstream(dir / "too-big.txt").close();
    fs::resize_file(dir / "too-big.txt", (16u << 20) + 1);  // sparse: nothing is written
    const Case cases[] = {
        {"--windows-dir=windows --script=a-dir", "", 2, "cannot read the script a-dir: it is a directory"},
        {"--windows-dir=windows --script=/dev/zero", "", 2, "/dev/zero: it is not a regular file"},
        {"--windows-dir=windows --script=a-fifo", "", 2, "a-fifo: it is not a regular file"},
        {"--windows-dir=windows --script=too-big.txt", "", 2, "too-big.txt: it is larger than 16 MiB"},
        {"--windows-dir=windows --script=absent.txt", "", 2, "absent.txt: No such file or directory"},
    };
    for (const Case& c : cases) {
        expect_runs(run(c.arguments, c.environment), c);
    }
    // The largest script there may be: one line of 16 MiB of NULs, refused in a short line.
    fs::resize_file(dir / "too-big.txt", 16u << 20);
    const StartRun largest = run("--windows-dir=windows --script=too-big.txt");
    EXPECT_EQ(largest.exit_code, 2);
    EXPECT_LT(largest.err.size(), 500u) << largest.err.substr(0, 500);
    EXPECT_NE(largest.err.find("too-big.txt line 1: unknown command '\\x00\\x00"), std::string::npos)
        << largest.err.substr(0, 500);
}

}  // namespace
