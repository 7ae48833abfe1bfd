// Whole programs on the entry point and the headless host: a second start of a program
// finds the first of its session, raises it there and ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "peer_process.h"
#include "temp_dir.h"

namespace win16::session {
namespace {

using testing::PeerProcess;
using testing::TempDir;

// A virtual X server of the test's own; its display number comes back on a pipe.
class XServer {
public:
    XServer() {
        int ready[2];
        if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        // The server writes the number and its newline apart: read up to the newline, for
        // the server ends when its second write finds the pipe closed.
        std::string number;
        pollfd wait_for{ready[0], POLLIN, 0};
        char c = 0;
        while (number.size() < 16 && ::poll(&wait_for, 1, 20000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        if (c == '\n' && !number.empty()) display_ = ":" + number;
        ::close(ready[0]);
    }
    ~XServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

class SingleCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
        std::ofstream(work_ / "long.txt") << "wait 100000\n";  // ended by the program, long before
        std::ofstream(work_ / "none.txt") << "";
    }

    // A start of the program on the real clock, playing `script`.
    std::vector<std::string> start(const std::filesystem::path& windows_dir, const std::string& script,
                                   const std::string& command_line = "") {
        std::vector<std::string> argv = {SINGLE_COPY_PROGRAM, "--host=headless", "--windows-dir=" + windows_dir.string(), "--clock=real",
                                         "--script=" + (work_ / script).string()};
        if (!command_line.empty()) argv.push_back(command_line);
        return argv;
    }

    TempDir runtime_;
    TempDir work_;
};

TEST_F(SingleCopyTest, ASecondStartRaisesTheFirstCopyAndEnds) {
    for (bool minimized : {false, true}) {
        SCOPED_TRACE(minimized ? "minimized" : "normal");
        TempDir windows;
        // The first copy sleeps in a long script wait: the request must wake it.
        PeerProcess first(start(windows.path(), "long.txt", minimized ? "minimized" : ""));
        ASSERT_EQ(first.greeting(), "started");

        PeerProcess second(start(windows.path(), "none.txt"));
        EXPECT_EQ(second.greeting(), "raised the first copy");
        EXPECT_EQ(second.wait_exit(), 7);

        // A minimised first copy is activated but stays minimised.
        EXPECT_EQ(first.read_line(), minimized ? "activated top=Main minimized=1" : "activated top=Main minimized=0");
        EXPECT_EQ(first.wait_exit(), 0);
    }
}

// On real windows the host sleeps in SDL's event wait, which a thread of its own wakes. The
// first copy settles first, so that no event of its start can be what wakes it.
TEST_F(SingleCopyTest, AFirstCopyOnTheSdlHostIsRaisedToo) {
    XServer x;
    if (x.display().empty()) GTEST_SKIP() << "no virtual X server to show windows on";
    ::setenv("DISPLAY", x.display().c_str(), 1);
    // That server and no other: not a Wayland session or a video driver the machine names.
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    // The X libraries SDL loads, and unloads again at exit, keep allocations that the leak
    // checker cannot even name; memory errors are still caught.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = asan ? asan : "";
    ::setenv("ASAN_OPTIONS", (asan_options + ":detect_leaks=0").c_str(), 1);
    TempDir windows;
    PeerProcess first(std::vector<std::string>{SINGLE_COPY_PROGRAM, "--host=sdl",
                                               "--windows-dir=" + windows.path().string(), "minimized", "settle"});
    ::setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
    ASSERT_EQ(first.greeting(), "started");

    PeerProcess second(start(windows.path(), "none.txt"));
    EXPECT_EQ(second.greeting(), "raised the first copy");
    EXPECT_EQ(second.wait_exit(), 7);
    EXPECT_EQ(first.read_line(), "activated top=Main minimized=1");
    EXPECT_EQ(first.wait_exit(), 0);
}

TEST_F(SingleCopyTest, AnotherWindowsDirectoryRunsACopyOfItsOwn) {
    TempDir windows_a;
    TempDir windows_b;
    PeerProcess first(start(windows_a.path(), "long.txt"));
    ASSERT_EQ(first.greeting(), "started");
    // Its script is empty: it starts, its session ends, it ends.
    PeerProcess other(start(windows_b.path(), "none.txt"));
    EXPECT_EQ(other.greeting(), "started");
    EXPECT_EQ(other.wait_exit(), 0);
    // The first copy was never raised; after it has gone, a copy of its directory starts anew.
    ::kill(first.pid(), SIGKILL);
    first.wait_exit();
    PeerProcess again(start(windows_a.path(), "none.txt"));
    EXPECT_EQ(again.greeting(), "started");
    EXPECT_EQ(again.wait_exit(), 0);
}

}  // namespace
}  // namespace win16::session
