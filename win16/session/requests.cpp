#include "session/requests.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

namespace win16::session {

namespace {

constexpr std::string_view kRaise = "raise ";

std::optional<sockaddr_un> address_of(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

std::optional<WORD> parse_raise(std::string_view text) {
    if (text.substr(0, kRaise.size()) != kRaise) return std::nullopt;
    text.remove_prefix(kRaise.size());
    unsigned hwnd = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), hwnd);
    if (ec != std::errc() || end != text.data() + text.size() || hwnd == 0 || hwnd > 0xFFFF) return std::nullopt;
    return static_cast<WORD>(hwnd);
}

}  // namespace

RequestSocket::RequestSocket(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)), owner_(::getpid()) {}

std::unique_ptr<RequestSocket> RequestSocket::open(const std::filesystem::path& path, std::string* error) {
    auto address = address_of(path);
    if (!address) {
        *error = path.string() + ": the path is too long for a socket";
        return nullptr;
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("cannot create a socket: ") + std::strerror(errno);
        return nullptr;
    }
    // The kernel then tells who sent each datagram, so that only this user's programs count.
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) {
        *error = path.string() + ": cannot listen: " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<RequestSocket>(new RequestSocket(fd, path));
}

RequestSocket::~RequestSocket() {
    ::close(fd_);
    // A forked child closes its copy but leaves the parent's socket in place.
    if (::getpid() == owner_) ::unlink(path_.c_str());
}

std::vector<WORD> RequestSocket::take_raise_requests() {
    std::vector<WORD> hwnds;
    for (;;) {
        char data[64];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec io{data, sizeof data};
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        ssize_t n = ::recvmsg(fd_, &message, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;  // nothing more (EAGAIN) or nothing to read at all
        std::optional<uid_t> sender;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred credentials{};
                std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
                sender = credentials.uid;
            }
        }
        if (!sender || *sender != ::geteuid() || (message.msg_flags & MSG_TRUNC)) continue;
        if (auto hwnd = parse_raise(std::string_view(data, static_cast<std::size_t>(n)))) hwnds.push_back(*hwnd);
    }
    return hwnds;
}

bool send_raise(const std::filesystem::path& socket, WORD hwnd) {
    auto address = address_of(socket);
    if (!address) return false;
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const std::string text = std::string(kRaise) + std::to_string(hwnd);
    ssize_t n = ::sendto(fd, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                         reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
    ::close(fd);
    return n == static_cast<ssize_t>(text.size());
}

}  // namespace win16::session
