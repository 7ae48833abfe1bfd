// Requests between the programs of a session: one Unix datagram socket per program in the
// session's private directory. The only request is "raise <hwnd>".
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "win16/types.h"

namespace win16::session {

class RequestSocket {
public:
    // Binds the socket at `path` (replacing what a dead program with this pid left there).
    static std::unique_ptr<RequestSocket> open(const std::filesystem::path& path, std::string* error);
    ~RequestSocket();
    RequestSocket(const RequestSocket&) = delete;
    RequestSocket& operator=(const RequestSocket&) = delete;

    int fd() const { return fd_; }
    // The windows other programs of this user asked to raise since the last call, in order
    // of arrival. Never blocks; requests from other users and malformed ones are dropped.
    std::vector<WORD> take_raise_requests();

private:
    RequestSocket(int fd, std::filesystem::path path);
    int fd_;
    std::filesystem::path path_;
    pid_t owner_;
};

// Asks the program listening at `socket` to raise its window `hwnd`. Never blocks: false
// when nobody listens there or its queue of requests is full.
bool send_raise(const std::filesystem::path& socket, WORD hwnd);

}  // namespace win16::session
