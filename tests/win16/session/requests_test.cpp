#include "session/requests.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "temp_dir.h"

namespace win16::session {
namespace {

using testing::TempDir;

// Sends raw bytes, as a confused or hostile program might.
void send_text(const std::filesystem::path& path, const std::string& text) {
    int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

TEST(RequestSocket, DeliversRaiseRequestsInOrderAndDropsGarbage) {
    TempDir dir;
    std::string error;
    auto socket = RequestSocket::open(dir / "1.sock", &error);
    ASSERT_TRUE(socket) << error;
    EXPECT_TRUE(socket->take_raise_requests().empty());

    EXPECT_TRUE(send_raise(dir / "1.sock", 5));
    for (const char* bad : {"raise 0", "raise 65536", "raise x", "raise 5 6", "raise -1", "lower 5", "", "raise "}) {
        send_text(dir / "1.sock", bad);
    }
    EXPECT_TRUE(send_raise(dir / "1.sock", 0xFFFF));
    EXPECT_EQ(socket->take_raise_requests(), (std::vector<WORD>{5, 0xFFFF}));
    EXPECT_TRUE(socket->take_raise_requests().empty());
}

TEST(RequestSocket, RemovesItsSocketAndReplacesAStaleOne) {
    TempDir dir;
    std::string error;
    {
        auto first = RequestSocket::open(dir / "9.sock", &error);
        ASSERT_TRUE(first) << error;
        // A program that died left its socket: the next one with this pid binds anyway.
        auto second = RequestSocket::open(dir / "9.sock", &error);
        ASSERT_TRUE(second) << error;
        EXPECT_TRUE(send_raise(dir / "9.sock", 3));
        EXPECT_EQ(second->take_raise_requests(), std::vector<WORD>{3});
        second.reset();
        EXPECT_FALSE(std::filesystem::exists(dir / "9.sock"));
        first.reset();  // its file is already gone: nothing else to remove
    }
    EXPECT_FALSE(send_raise(dir / "9.sock", 3));  // nobody listens: refused, without blocking
    EXPECT_FALSE(send_raise(dir / std::string(200, 'x'), 3));
    EXPECT_FALSE(RequestSocket::open(dir / std::string(200, 'x'), &error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

TEST(RequestSocket, IgnoresRequestsOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "sending as another user needs root";
    constexpr int kNoOtherUser = 2;
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);  // only here may another user reach the socket at all
    std::string error;
    auto socket = RequestSocket::open(dir / "1.sock", &error);
    ASSERT_TRUE(socket) << error;
    ::chmod((dir / "1.sock").c_str(), 0777);
    pid_t child = ::fork();
    if (child == 0) {
        // From inside the directory, so that no directory above it (a private TMPDIR) has
        // to let the other user through.
        if (::chdir(dir.path().c_str()) != 0) ::_exit(1);
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(kNoOtherUser);
        ::_exit(send_raise("1.sock", 8) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoOtherUser) {
        GTEST_SKIP() << "cannot switch to user id 65534 here to send as another user";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user could not send";
    EXPECT_TRUE(send_raise(dir / "1.sock", 9));
    EXPECT_EQ(socket->take_raise_requests(), std::vector<WORD>{9});
}

}  // namespace
}  // namespace win16::session
