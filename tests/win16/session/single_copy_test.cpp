// Whole programs on the entry point and the headless host: a second start of a program
// finds the first of its session, raises it there and ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "peer_process.h"
#include "scoped_env.h"
#include "temp_dir.h"
#include "x_server.h"

namespace win16::session {
namespace {

using testing::PeerProcess;
using vmr_test::ScopedEnv;
using vmr_test::TempDir;
using vmr_test::XServer;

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
        std::vector<std::string> argv = {SINGLE_COPY_PROGRAM, "--host=headless",
                                         "--windows-dir=" + windows_dir.string(), "--clock=real",
                                         "--script=" + (work_ / script).string()};
        if (!command_line.empty()) argv.push_back(command_line);
        return argv;
    }

    // A start on the SDL host, its windows on the X server `display`.
    std::unique_ptr<PeerProcess> start_on_sdl(const std::string& display, const std::filesystem::path& windows_dir,
                                              const std::vector<std::string>& command_line) {
        ScopedEnv on("DISPLAY", display.c_str());
        // That server and no other: not a Wayland session or a video driver the machine names.
        ScopedEnv no_wayland("WAYLAND_DISPLAY", nullptr);
        ScopedEnv x11("SDL_VIDEODRIVER", "x11");
        // The X libraries SDL loads, and unloads again at exit, keep allocations that the leak
        // checker cannot even name; memory errors are still caught.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ScopedEnv no_leak_check("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str());
        std::vector<std::string> argv = {SINGLE_COPY_PROGRAM, "--host=sdl", "--windows-dir=" + windows_dir.string()};
        argv.insert(argv.end(), command_line.begin(), command_line.end());
        return std::make_unique<PeerProcess>(argv);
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

// A socket's address holds at most 107 bytes of its path, and the registry's sockets lie
// several directories below the runtime directory.
TEST_F(SingleCopyTest, ALongRuntimeDirectoryStillKeepsOneCopy) {
    const std::filesystem::path runtime = runtime_ / std::string(100, 'r');
    ASSERT_TRUE(std::filesystem::create_directory(runtime));
    ScopedEnv long_runtime("XDG_RUNTIME_DIR", runtime.c_str());
    TempDir windows;
    PeerProcess first(start(windows.path(), "long.txt"));
    ASSERT_EQ(first.greeting(), "started");
    PeerProcess second(start(windows.path(), "none.txt"));
    EXPECT_EQ(second.greeting(), "raised the first copy");
    EXPECT_EQ(second.wait_exit(), 7);
    EXPECT_EQ(first.read_line(), "activated top=Main minimized=0");
    EXPECT_EQ(first.wait_exit(), 0);
}

// Stopped, stuck or not a program of ours at all: a copy that does not answer is gone.
TEST_F(SingleCopyTest, AFirstCopyThatDoesNotAnswerIsTakenAsGone) {
    TempDir windows;
    PeerProcess first(start(windows.path(), "long.txt"));
    ASSERT_EQ(first.greeting(), "started");
    ASSERT_EQ(::kill(first.pid(), SIGSTOP), 0);

    const auto started = std::chrono::steady_clock::now();
    PeerProcess second(start(windows.path(), "none.txt"), work_ / "errors.txt");
    EXPECT_EQ(second.greeting(), "started");
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    EXPECT_EQ(second.wait_exit(), 0);
    std::ifstream errors(work_ / "errors.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(errors, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "win16 session: program " + std::to_string(first.pid()) +
                            " did not answer within a second and is taken as gone");
    first.kill_now();
}

// Whenever the first copy ends, just before a second start or during it: afterwards one copy
// runs, the first one raised or the second one on its own. VMR_EXIT_RACE_STARTS asks for
// more starts than the few here (scripts/single-copy-race.sh).
TEST_F(SingleCopyTest, ExactlyOneCopyRunsWhenTheFirstEndsAroundASecondStart) {
    const char* asked = std::getenv("VMR_EXIT_RACE_STARTS");
    const int starts = asked ? std::atoi(asked) : 12;
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::printf("seed %u\n", seed);
    // The first copy ends 60 ms after it starts; the second starts 10 to 110 ms after that.
    std::ofstream(work_ / "short.txt") << "wait 60\n";
    std::uniform_int_distribution<int> delay_us(10000, 110000);
    int raised = 0;
    int alone = 0;
    for (int i = 0; i < starts; ++i) {
        TempDir windows;
        PeerProcess first(start(windows.path(), "short.txt"));
        ASSERT_EQ(first.greeting(), "started");
        ::usleep(static_cast<useconds_t>(delay_us(random)));
        PeerProcess second(start(windows.path(), "none.txt"));
        const std::string outcome = second.greeting();
        const int second_exit = second.wait_exit();
        const std::string first_saw = first.read_line();
        EXPECT_EQ(first.wait_exit(), 0);
        if (outcome == "started") {
            ++alone;
            EXPECT_EQ(second_exit, 0);
            EXPECT_EQ(first_saw, "") << "start " << i << ": the first copy was raised, yet the second ran";
        } else {
            ++raised;
            EXPECT_EQ(outcome, "raised the first copy") << "start " << i;
            EXPECT_EQ(first_saw, "activated top=Main minimized=0") << "start " << i << ": nobody runs";
        }
    }
    std::printf("%d starts: %d raised the first copy, %d ran on their own\n", starts, raised, alone);
}

// On real windows the host sleeps in SDL's event wait, which a thread of its own wakes. The
// first copy settles first, so that no event of its start can be what wakes it.
TEST_F(SingleCopyTest, AFirstCopyOnTheSdlHostIsRaisedToo) {
    XServer x("800x600x24");
    if (x.display().empty()) GTEST_SKIP() << "no virtual X server to show windows on";
    TempDir windows;
    auto first = start_on_sdl(x.display(), windows.path(), {"minimized", "settle"});
    ASSERT_EQ(first->greeting(), "started");

    // Screen 0 of the same display, spelled out: the same desktop.
    auto second = start_on_sdl(x.display() + ".0", windows.path(), {});
    EXPECT_EQ(second->greeting(), "raised the first copy");
    EXPECT_EQ(second->wait_exit(), 7);
    EXPECT_EQ(first->read_line(), "activated top=Main minimized=1");
    EXPECT_EQ(first->wait_exit(), 0);
}

// Two graphical sessions of one user: a copy on each display, whatever Windows directory.
TEST_F(SingleCopyTest, ACopyOnAnotherDisplayRunsOnItsOwn) {
    XServer x("800x600x24");
    XServer other_x("800x600x24");
    if (x.display().empty() || other_x.display().empty()) GTEST_SKIP() << "no virtual X servers to show windows on";
    TempDir windows;
    auto first = start_on_sdl(x.display(), windows.path(), {});
    ASSERT_EQ(first->greeting(), "started");
    auto other = start_on_sdl(other_x.display(), windows.path(), {});
    EXPECT_EQ(other->greeting(), "started");
    // Neither was raised: the first one still answers a second start on its own display.
    other->kill_now();
    auto second = start_on_sdl(x.display(), windows.path(), {});
    EXPECT_EQ(second->greeting(), "raised the first copy");
    EXPECT_EQ(second->wait_exit(), 7);
    EXPECT_EQ(first->read_line(), "activated top=Main minimized=0");
    EXPECT_EQ(first->wait_exit(), 0);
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
