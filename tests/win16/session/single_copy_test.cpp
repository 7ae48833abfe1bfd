// Whole programs on the entry point and the headless host: a second start of a program
// finds the first of its session, raises it there and ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "peer_process.h"
#include "temp_dir.h"

namespace win16::session {
namespace {

using testing::PeerProcess;
using testing::TempDir;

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
        std::vector<std::string> argv = {SINGLE_COPY_PROGRAM, "--windows-dir=" + windows_dir.string(), "--clock=real",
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
