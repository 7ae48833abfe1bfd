#include "session/requests.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "temp_dir.h"

namespace win16::session {
namespace {

using namespace std::chrono_literals;
using vmr_test::TempDir;

// Sends raw bytes from a socket of its own, as a confused or hostile program might.
void send_text(const std::filesystem::path& path, const std::string& text) {
    int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(fd);
}

// Answers every find and raise that reaches `socket` with `word`, on a thread of its own
// (the same process, so that the answers come from the pid the test asks).
class Answerer {
public:
    Answerer(RequestSocket& socket, std::string word) : socket_(socket), word_(std::move(word)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                for (const Request& r : socket_.take_requests()) {
                    if (r.kind != RequestKind::release) socket_.answer(r, word_);
                }
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~Answerer() {
        stop_ = true;
        thread_.join();
    }

private:
    RequestSocket& socket_;
    std::string word_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST(Requests, FormatAndParseRoundTripAndGarbageIsRefused) {
    for (RequestKind kind : {RequestKind::find, RequestKind::raise, RequestKind::release}) {
        const WORD hwnd = kind == RequestKind::release ? 0 : 0xFFFF;
        const auto parsed = parse_request(format_request(kind, hwnd, 4000000000u));
        ASSERT_TRUE(parsed) << format_request(kind, hwnd, 4000000000u);
        EXPECT_EQ(parsed->kind, kind);
        EXPECT_EQ(parsed->hwnd, hwnd);
        EXPECT_EQ(parsed->serial, 4000000000u);
    }
    for (const char* bad : {"1 raise 0", "1 raise 65536", "1 raise x", "1 raise 5 6", "1 raise -1", "1 lower 5", "",
                            "raise 5", "1 raise ", "x find 5", "1 release 5", "1 find", "-1 find 5", "1  find 5"}) {
        EXPECT_FALSE(parse_request(bad)) << '"' << bad << '"';
    }
}

TEST(Requests, ComeInOrderWithTheirSenderAndGarbageIsDropped) {
    TempDir dir;
    std::string error;
    auto socket = RequestSocket::open(dir / "1.sock", &error);
    ASSERT_TRUE(socket) << error;
    EXPECT_TRUE(socket->take_requests().empty());
    auto asker = AskingSocket::open(&error);
    ASSERT_TRUE(asker) << error;

    asker->tell(dir / "1.sock", RequestKind::release);
    for (const char* bad : {"1 raise 0", "lower 5", "", "1 find 5 and more"}) send_text(dir / "1.sock", bad);
    send_text(dir / "1.sock", "7 raise 9");  // well formed, from a sender that cannot be answered
    const auto requests = socket->take_requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, RequestKind::release);
    EXPECT_EQ(requests[0].sender, ::getpid());
    EXPECT_FALSE(requests[0].reply_to.empty());
    EXPECT_EQ(requests[1].kind, RequestKind::raise);
    EXPECT_EQ(requests[1].hwnd, 9);
    EXPECT_TRUE(requests[1].reply_to.empty());
    socket->answer(requests[1], "raised");  // goes nowhere, and does not fail
    EXPECT_TRUE(socket->take_requests().empty());
}

// However long the directory's path: a socket address holds only 107 bytes of it.
TEST(Requests, AnAnswerComesOnlyFromTheProgramAsked) {
    TempDir temp;
    for (const std::string& sub : {std::string("short"), std::string(150, 'd')}) {
        SCOPED_TRACE(sub.size());
        const std::filesystem::path dir = temp / sub;
        std::filesystem::create_directory(dir);
        std::string error;
        auto socket = RequestSocket::open(dir / "1.sock", &error);
        ASSERT_TRUE(socket) << error;
        auto asker = AskingSocket::open(&error);
        ASSERT_TRUE(asker) << error;
        Answerer answerer(*socket, "found");
        const auto there = [] { return true; };

        const Answer answer = asker->ask(dir / "1.sock", ::getpid(), RequestKind::find, 5, 5s, there);
        EXPECT_EQ(answer.outcome, AskOutcome::answered);
        EXPECT_EQ(answer.word, "found");
        // The same answer, from a process that is not the one asked, does not count.
        const Answer forged = asker->ask(dir / "1.sock", ::getpid() + 1, RequestKind::raise, 5, 200ms, there);
        EXPECT_EQ(forged.outcome, AskOutcome::silent);
        // Asked again, it answers again.
        EXPECT_EQ(asker->ask(dir / "1.sock", ::getpid(), RequestKind::raise, 6, 5s, there).word, "found");
    }
}

TEST(Requests, NobodyListeningOrAProgramGoneEndsTheWaitAtOnce) {
    TempDir dir;
    std::string error;
    auto asker = AskingSocket::open(&error);
    ASSERT_TRUE(asker) << error;
    bool asked_if_there = false;
    const auto there = [&] {
        asked_if_there = true;
        return true;
    };
    // The patience is long: a wrong outcome is seen as one, not as a slow test.
    EXPECT_EQ(asker->ask(dir / "9.sock", 9, RequestKind::find, 5, 30s, there).outcome, AskOutcome::gone);
    {
        auto socket = RequestSocket::open(dir / "9.sock", &error);
        ASSERT_TRUE(socket) << error;
        // A program that died left its socket: the next one with this pid binds anyway.
        auto again = RequestSocket::open(dir / "9.sock", &error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(asker->ask(dir / "9.sock", 9, RequestKind::find, 5, 30s, [] { return false; }).outcome,
                  AskOutcome::gone);
        EXPECT_EQ(asker->ask(dir / "9.sock", 9, RequestKind::find, 5, 50ms, there).outcome, AskOutcome::silent);
        EXPECT_TRUE(asked_if_there);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "9.sock"));  // removed as it closed
    EXPECT_FALSE(RequestSocket::open(dir / std::string(200, 'x'), &error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

TEST(Requests, RequestsOfAnotherUserAreIgnored) {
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
        int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "1.sock");
        const std::string text = "1 raise 8";
        const ssize_t n = ::sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&address),
                                   sizeof address);
        ::_exit(n == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoOtherUser) {
        GTEST_SKIP() << "cannot switch to user id 65534 here to send as another user";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user could not send";
    EXPECT_TRUE(socket->take_requests().empty());
    send_text(dir / "1.sock", "1 raise 9");
    EXPECT_EQ(socket->take_requests().size(), 1u);
}

}  // namespace
}  // namespace win16::session
