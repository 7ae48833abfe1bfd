// Programs of one session, each in its own process: what FindWindow and BringWindowToTop
// do across them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "peer_process.h"
#include "temp_dir.h"
#include "win16/inspect.h"
#include "win16/session.h"

namespace win16::session {
namespace {

using testing::PeerProcess;
using vmr_test::TempDir;

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test has a runtime directory of its own, shared with the peers it starts.
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }
    void TearDown() override {
        leave();
        user::reset_window_manager();
    }

    void join_as(const std::string& name, const std::filesystem::path& windows_dir = "/nowhere") {
        std::string error;
        ASSERT_TRUE(join(name, windows_dir, &error)) << error;
    }

    // A program that told us its window is there keeps it for us, serving nobody else,
    // until we look at our queue (or raise that window, or leave).
    void look_at_queue() {
        MSG msg;
        PeekMessage(&msg, HWND{}, 0, 0, PM_NOREMOVE);
    }

    std::string title_of(HWND hwnd) {
        char text[64] = "";
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    // The files the registry holds, whoever they belong to.
    std::vector<std::string> registry_files() {
        std::vector<std::string> names;
        for (const auto& session_dir : std::filesystem::directory_iterator(runtime_ / "vistamere-win16")) {
            for (const auto& f : std::filesystem::directory_iterator(session_dir)) names.push_back(f.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir runtime_;
};

TEST_F(SessionTest, FindWindowSeesTheWindowsOfItsOwnSessionOnly) {
    PeerProcess alpha("alpha", "/nowhere", "peer_main", "Alpha");
    PeerProcess beta("beta", "/nowhere", "peer_main", "Beta");
    ASSERT_EQ(alpha.greeting(), "ready");
    ASSERT_EQ(beta.greeting(), "ready");

    join_as("alpha");
    HWND found = FindWindow("peer_main", nullptr);
    ASSERT_TRUE(found);
    EXPECT_TRUE(IsWindow(found));
    EXPECT_EQ(title_of(found), "Alpha");
    // Class and title compare without regard to case, and the same window keeps its handle.
    EXPECT_EQ(FindWindow("PEER_MAIN", "alpha"), found);
    EXPECT_EQ(title_of(FindWindow(nullptr, "Other")), "Other");
    EXPECT_FALSE(FindWindow(nullptr, "Beta"));
    EXPECT_FALSE(FindWindow("peer_main", "Other"));
    // A stand-in is none of our own windows: it takes no part in our z-order.
    EXPECT_TRUE(inspect::top_level_windows().empty());

    join_as("beta");
    EXPECT_EQ(title_of(FindWindow("peer_main", nullptr)), "Beta");
    EXPECT_FALSE(FindWindow(nullptr, "Alpha"));

    leave();
    EXPECT_FALSE(FindWindow("peer_main", nullptr));
}

TEST_F(SessionTest, WithoutANameEachWindowsDirectoryIsASession) {
    TempDir windows_a;
    TempDir windows_b;
    PeerProcess a("", windows_a.path(), "peer_main", "InA");
    PeerProcess b("", windows_b.path(), "peer_main", "InB");
    ASSERT_EQ(a.greeting(), "ready");
    ASSERT_EQ(b.greeting(), "ready");

    join_as("", windows_a.path() / "." / "");
    EXPECT_EQ(title_of(FindWindow("peer_main", nullptr)), "InA");
    EXPECT_FALSE(FindWindow(nullptr, "InB"));
    // A name of its own is another session, even beside the same Windows directory.
    join_as("named", windows_a.path());
    EXPECT_FALSE(FindWindow("peer_main", nullptr));
}

TEST_F(SessionTest, OurOwnWindowComesFirst) {
    PeerProcess peer("alpha", "/nowhere", "peer_main", "Theirs");
    ASSERT_EQ(peer.greeting(), "ready");
    join_as("alpha");
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "peer_main";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND ours = CreateWindow("peer_main", "Ours", WS_OVERLAPPED, 0, 0, 50, 50, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    ASSERT_TRUE(ours);
    EXPECT_EQ(FindWindow("peer_main", nullptr), ours);
    EXPECT_EQ(title_of(FindWindow("peer_main", "Theirs")), "Theirs");
    look_at_queue();
}

TEST_F(SessionTest, BringWindowToTopRaisesTheWindowInItsOwnProgram) {
    const struct {
        bool minimized;
        const char* before;
        const char* after;
    } cases[] = {
        {false, "state top=Other active=Other minimized=0", "state top=Main active=Main minimized=0"},
        // A minimised window comes to the top and is active, but stays an icon.
        {true, "state top=Other active=Other minimized=1", "state top=Main active=Main minimized=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minimized ? "minimized" : "normal");
        PeerProcess first("alpha", "/nowhere", "peer_main", "Main", c.minimized);
        ASSERT_EQ(first.greeting(), "ready");
        EXPECT_EQ(first.state(), c.before);

        join_as("alpha");
        HWND found = FindWindow("peer_main", nullptr);
        ASSERT_TRUE(found);
        EXPECT_EQ(IsIconic(found) != FALSE, c.minimized);
        EXPECT_TRUE(BringWindowToTop(found));
        EXPECT_EQ(first.state(), c.after);
        // Our side changed nothing of its own.
        EXPECT_TRUE(inspect::top_level_windows().empty());
        EXPECT_EQ(first.quit(), 0);
        leave();
    }
}

TEST_F(SessionTest, AKilledProgramIsForgottenAndItsEntryCleanedAway) {
    PeerProcess killed("alpha", "/nowhere", "peer_main", "Killed");
    PeerProcess ended("alpha", "/nowhere", "peer_end", "Ended");
    ASSERT_EQ(killed.greeting(), "ready");
    ASSERT_EQ(ended.greeting(), "ready");
    const std::string killed_pid = std::to_string(killed.pid());
    join_as("alpha");
    HWND stand_in = FindWindow("peer_main", nullptr);
    ASSERT_TRUE(stand_in);
    EXPECT_TRUE(FindWindow("peer_end", nullptr));

    killed.kill_now();
    look_at_queue();
    EXPECT_EQ(ended.quit(), 0);  // a program that ends removes its own entry
    std::vector<std::string> left = registry_files();
    EXPECT_NE(std::find(left.begin(), left.end(), killed_pid + ".windows"), left.end());

    EXPECT_FALSE(FindWindow("peer_main", nullptr));
    EXPECT_FALSE(FindWindow("peer_end", nullptr));
    EXPECT_FALSE(IsWindow(stand_in));
    EXPECT_FALSE(BringWindowToTop(stand_in));
    // Only our own entry and socket remain.
    const std::string self = std::to_string(::getpid());
    EXPECT_EQ(registry_files(), (std::vector<std::string>{self + ".sock", self + ".windows"}));
    // The last program of the session takes its directory with it.
    leave();
    EXPECT_TRUE(std::filesystem::is_empty(runtime_ / "vistamere-win16"));
}

TEST_F(SessionTest, ARefusedRuntimeDirectoryLeavesTheProgramAlone) {
    ::chmod(runtime_.path().c_str(), 0777);
    std::string error;
    EXPECT_FALSE(join("alpha", "/nowhere", &error));
    EXPECT_NE(error.find("sticky"), std::string::npos) << error;
    EXPECT_FALSE(joined());
    EXPECT_EQ(request_fd(), -1);
    EXPECT_FALSE(FindWindow("peer_main", nullptr));
}

}  // namespace
}  // namespace win16::session
