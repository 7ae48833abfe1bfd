// Requests between the programs of a session, over Unix datagram sockets. Each program
// listens on one socket in the session's private directory and asks from a second one
// without a name, to which the answers come back; the kernel tells each side who sent
// what, so that only this user's programs count, and an answer only from the program asked.
//   "<serial> find <hwnd>"   answered "<serial> found <hwnd>" or "<serial> missing <hwnd>"
//   "<serial> raise <hwnd>"  answered "<serial> raised <hwnd>" or "<serial> unraised <hwnd>"
//   "<serial> release"       not answered
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16::session {

enum class RequestKind { find, raise, release };

struct Request {
    RequestKind kind = RequestKind::find;
    WORD hwnd = 0;  // none for release
    std::uint32_t serial = 0;
    pid_t sender = 0;
    std::string reply_to;  // the sender's socket address, as the kernel gave it
};

std::string format_request(RequestKind kind, WORD hwnd, std::uint32_t serial);
// nullopt for anything that is not a well-formed request.
std::optional<Request> parse_request(std::string_view text);

class RequestSocket {
public:
    // Binds the socket at `path` (replacing what a dead program with this pid left there),
    // however long the path is.
    static std::unique_ptr<RequestSocket> open(const std::filesystem::path& path, std::string* error);
    ~RequestSocket();
    RequestSocket(const RequestSocket&) = delete;
    RequestSocket& operator=(const RequestSocket&) = delete;

    int fd() const { return fd_; }
    // The requests other programs of this user sent since the last call, in order of
    // arrival. Never blocks; requests from other users and malformed ones are dropped.
    std::vector<Request> take_requests();
    // Answers `request` with `word` ("found", "raised", ...). Never blocks: an asker that
    // stopped reading goes without.
    void answer(const Request& request, std::string_view word);

private:
    RequestSocket(int fd, std::filesystem::path path);
    int fd_;
    std::filesystem::path path_;
    pid_t owner_;
};

enum class AskOutcome {
    answered,  // the word is the answer
    gone,      // nobody listens there any more, or `still_there` said the program is gone
    silent,    // the program is there but did not answer within the patience given
};

struct Answer {
    AskOutcome outcome = AskOutcome::gone;
    std::string word;
};

class AskingSocket {
public:
    static std::unique_ptr<AskingSocket> open(std::string* error);
    ~AskingSocket();
    AskingSocket(const AskingSocket&) = delete;
    AskingSocket& operator=(const AskingSocket&) = delete;

    // Sends a find or raise request to the program `peer` listening at `socket` and waits
    // for its answer, at most `patience`. `still_there` is asked every few milliseconds
    // meanwhile; when it says no, the wait ends as `gone`.
    Answer ask(const std::filesystem::path& socket, pid_t peer, RequestKind kind, WORD hwnd,
               std::chrono::milliseconds patience, const std::function<bool()>& still_there);
    // Sends a request that has no answer (release). Never blocks.
    void tell(const std::filesystem::path& socket, RequestKind kind);

private:
    explicit AskingSocket(int fd);
    void drain();
    int fd_;
    std::uint32_t serial_ = 0;
};

}  // namespace win16::session
