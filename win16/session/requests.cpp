/*
 * Carries short text requests between processes as datagrams and matches answers to questions.
 * AskingSocket::ask sends a request with a fresh serial to the peer's path; there take_requests
 * checks the sender and parses the text, and answer sends a word back to the address the kernel
 * reported. ask accepts a reply only from the expected pid and with the same serial and handle.
 * Both kinds of socket are non-blocking and read through receive; ask alone waits, in short slices
 * of poll. Both open functions switch credentials on before bind, because datagrams without a
 * known sender are dropped.
 */
#include "session/requests.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace win16::session {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait for an answer looks whether the program asked is still there.
constexpr std::chrono::milliseconds kLookAgain{10};

constexpr std::string_view kFind = "find";
constexpr std::string_view kRaise = "raise";
constexpr std::string_view kRelease = "release";

// A socket address holds at most 107 bytes of path. A longer one is reached through a
// descriptor of its directory: /proc/self/fd/<n>/<name> is short whatever the directory's
// own path. The descriptor stays open for as long as the address is in use.
class PathAddress {
public:
    // Tries the path as it is and opens the directory only when it does not fit. nullopt means
    // that the directory could not be opened or that the file name alone is too long for the short
    // form.
    static std::optional<PathAddress> of(const std::filesystem::path& path) {
        PathAddress out;
        if (out.fill(path.native())) return out;
        // O_PATH is enough, as the descriptor serves only as a step in a path and is never read.
        out.dir_ = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (out.dir_ < 0) return std::nullopt;
        if (!out.fill("/proc/self/fd/" + std::to_string(out.dir_) + "/" + path.filename().string()))
            return std::nullopt;
        return out;
    }
    // The address text may name the descriptor by number, so the number moves along unchanged.
    // Setting the source to -1 keeps its destructor from closing a descriptor still in use; `of`
    // depends on this when it returns `out`.
    PathAddress(PathAddress&& other) noexcept : address_(other.address_), dir_(other.dir_) { other.dir_ = -1; }
    PathAddress(const PathAddress&) = delete;
    PathAddress& operator=(const PathAddress&) = delete;
    ~PathAddress() {
        if (dir_ >= 0) ::close(dir_);
    }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    // The full size is fine for a path: the kernel stops at the terminating zero that fill copies.
    socklen_t size() const { return sizeof address_; }

private:
    PathAddress() { address_.sun_family = AF_UNIX; }
    bool fill(const std::string& text) {
        // Equal size is refused too, since the terminating zero needs a byte.
        if (text.size() >= sizeof address_.sun_path) return false;
        std::memcpy(address_.sun_path, text.c_str(), text.size() + 1);
        return true;
    }

    sockaddr_un address_{};
    int dir_ = -1;
};

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        // find gives npos when no space is left, and min turns that into the rest of the line. "7
        // find 5" gives three words; a double space gives an empty word, so the counts checked by
        // the parsers no longer fit.
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(std::min(end + 1, line.size()));
    }
    return words;
}

// The whole text must be one number that fits T; trailing characters or overflow give false,
// though *out may have been written in the first case.
template <typename T>
bool parse_number(std::string_view text, T* out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Takes 1 to 65535 and leaves *hwnd alone otherwise. Reading into an unsigned first matters: 65541
// cut to 16 bits would pass as window 5.
bool parse_hwnd(std::string_view text, WORD* hwnd) {
    unsigned value = 0;
    if (!parse_number(text, &value) || value == 0 || value > 0xFFFF) return false;
    *hwnd = static_cast<WORD>(value);
    return true;
}

// One datagram with who sent it; nullopt when nothing waits (or on an error).
struct Received {
    std::string text;
    std::optional<ucred> sender;
    std::string address;
    bool truncated = false;
};

std::optional<Received> receive(int fd) {
    for (;;) {
        // Ample for this protocol: the longest request, a ten-digit serial with "raise" and a
        // five-digit handle, takes 22 bytes. Anything over 128 is cut by the kernel and marked
        // through MSG_TRUNC.
        char data[128];
        // The CMSG macros read headers in place, hence the alignment.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        sockaddr_un from{};
        iovec io{data, sizeof data};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd, &message, MSG_DONTWAIT);
        // A signal came before any data; the message header is built afresh, since recvmsg writes
        // into it.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;  // nothing more (EAGAIN) or nothing to read at all
        Received out;
        out.text.assign(data, static_cast<std::size_t>(n));
        out.truncated = (message.msg_flags & MSG_TRUNC) != 0;
        // Only a sender with a name (more than the family) can be answered.
        if (message.msg_namelen > sizeof(sa_family_t) && message.msg_namelen <= sizeof from) {
            // The bytes are kept with their length, family included, because a name picked by the
            // kernel begins with a zero byte and cannot be treated as a C string. answer hands
            // them back unchanged.
            out.address.assign(reinterpret_cast<const char*>(&from), message.msg_namelen);
        }
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred credentials{};
                // Copied out because the data after a control header need not be aligned for
                // ucred.
                std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
                out.sender = credentials;
            }
        }
        return out;
    }
}

// The kernel then tells who sent each datagram.
void ask_for_credentials(int fd) {
    // Without this option receive finds no credentials and leaves `sender` empty, and both readers
    // then ignore the datagram.
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
}

}  // namespace

// Serial 7 and window 5 give "7 find 5" or "7 raise 5"; a release is "7 release", and its hwnd is
// not written.
std::string format_request(RequestKind kind, WORD hwnd, std::uint32_t serial) {
    std::string text = std::to_string(serial) + " ";
    switch (kind) {
        case RequestKind::find: return text + std::string(kFind) + " " + std::to_string(hwnd);
        case RequestKind::raise: return text + std::string(kRaise) + " " + std::to_string(hwnd);
        case RequestKind::release: return text + std::string(kRelease);
    }
    // Reached only by a value outside the enum; the serial alone is a text that parse_request
    // refuses.
    return text;
}

// Fills in kind, hwnd and serial only. sender and reply_to come from the kernel's data in
// take_requests, never from the text.
std::optional<Request> parse_request(std::string_view text) {
    const auto words = split_words(text);
    Request request;
    if (words.size() < 2 || !parse_number(words[0], &request.serial)) return std::nullopt;
    // Release is tested first because it has two words; its hwnd stays 0. "7 release 5" goes on to
    // the three-word case and is refused there.
    if (words.size() == 2 && words[1] == kRelease) {
        request.kind = RequestKind::release;
        return request;
    }
    if (words.size() != 3 || !parse_hwnd(words[2], &request.hwnd)) return std::nullopt;
    if (words[1] == kFind) {
        request.kind = RequestKind::find;
    } else if (words[1] == kRaise) {
        request.kind = RequestKind::raise;
    } else {
        return std::nullopt;
    }
    return request;
}

// Takes over `fd`, which the destructor closes, and notes the creating process so that a forked
// copy can be told apart.
RequestSocket::RequestSocket(int fd, std::filesystem::path path)
    : fd_(fd), path_(std::move(path)), owner_(::getpid()) {}

// Returns null with the reason in *error, so `error` must point to a string.
std::unique_ptr<RequestSocket> RequestSocket::open(const std::filesystem::path& path, std::string* error) {
    const auto address = PathAddress::of(path);
    if (!address) {
        *error = path.string() + ": the path is too long for a socket";
        return nullptr;
    }
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("cannot create a socket: ") + std::strerror(errno);
        return nullptr;
    }
    // Done before bind, so that no datagram can arrive by name before credentials are asked for.
    ask_for_credentials(fd);
    ::unlink(path.c_str());
    // bind fails on a name that exists, hence the unlink just before. The error text is built
    // before close, which may change errno.
    if (::bind(fd, address->get(), address->size()) != 0) {
        *error = path.string() + ": cannot listen: " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<RequestSocket>(new RequestSocket(fd, path));
}

// Once the name is gone, sending to it fails, and ask reports `gone` at once instead of waiting
// out its patience.
RequestSocket::~RequestSocket() {
    ::close(fd_);
    // A forked child closes its copy but leaves the parent's socket in place.
    if (::getpid() == owner_) ::unlink(path_.c_str());
}

std::vector<Request> RequestSocket::take_requests() {
    std::vector<Request> requests;
    // Runs until the queue is empty. A rejected datagram is skipped with continue, so it does not
    // hold up the ones behind it.
    while (auto received = receive(fd_)) {
        if (!received->sender || received->sender->uid != ::geteuid() || received->truncated) continue;
        auto request = parse_request(received->text);
        if (!request) continue;
        // The pid is the one the kernel vouches for, not something the sender wrote.
        request->sender = received->sender->pid;
        request->reply_to = std::move(received->address);
        requests.push_back(std::move(*request));
    }
    return requests;
}

void RequestSocket::answer(const Request& request, std::string_view word) {
    // A sender whose socket has no name left no address to answer to.
    if (request.reply_to.empty()) return;
    // Serial and handle are repeated so that ask can match the reply: request "7 find 5" answered
    // with "found" gives "7 found 5". The result of sendto is ignored.
    const std::string text = std::to_string(request.serial) + " " + std::string(word) + " " +
                             std::to_string(request.hwnd);
    ::sendto(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
             reinterpret_cast<const sockaddr*>(request.reply_to.data()),
             static_cast<socklen_t>(request.reply_to.size()));
}

AskingSocket::AskingSocket(int fd) : fd_(fd) {}

std::unique_ptr<AskingSocket> AskingSocket::open(std::string* error) {
    int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("cannot create a socket: ") + std::strerror(errno);
        return nullptr;
    }
    ask_for_credentials(fd);
    // An address of the family alone: the kernel picks a free name, so that answers can come.
    sockaddr_un unnamed{};
    unnamed.sun_family = AF_UNIX;
    // The short length is what makes the kernel choose a name. With sizeof unnamed it would be a
    // request for one fixed name of zero bytes, which a second socket could not bind.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&unnamed), sizeof(sa_family_t)) != 0) {
        *error = std::string("cannot name the socket answers come to: ") + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<AskingSocket>(new AskingSocket(fd));
}

AskingSocket::~AskingSocket() { ::close(fd_); }

// Reads and discards until receive finds nothing; it cannot block, as receive asks with
// MSG_DONTWAIT.
void AskingSocket::drain() {
    while (receive(fd_)) {
    }
}

// Each round sends if that is still to be done, checks the deadline, then waits one slice for a
// reply. hwnd must not be 0, since parse_request refuses it and no answer would come.
Answer AskingSocket::ask(const std::filesystem::path& socket, pid_t peer, RequestKind kind, WORD hwnd,
                         std::chrono::milliseconds patience, const std::function<bool()>& still_there) {
    drain();  // answers that came too late for an earlier question
    const auto address = PathAddress::of(socket);
    if (!address) return {AskOutcome::gone, {}};
    // A new number per question lets a late reply be recognised: while 8 is open, "7 found 5" is
    // passed over.
    const std::uint32_t serial = ++serial_;
    const std::string text = format_request(kind, hwnd, serial);
    const auto deadline = Clock::now() + patience;
    bool sent = false;
    for (;;) {
        if (!sent) {
            const ssize_t n = ::sendto(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL, address->get(),
                                       address->size());
            if (n < 0 && errno != EAGAIN && errno != EINTR) return {AskOutcome::gone, {}};  // nobody listens
            // A datagram goes out whole or not at all, so nothing is sent twice. While the peer's
            // queue is full, the poll below also serves as the pause before the next try.
            sent = n == static_cast<ssize_t>(text.size());  // else its queue is full: try again
        }
        // Rounded down to whole milliseconds, so less than one left counts as none. With a
        // patience of 0 the request is still sent once, but nothing is waited for.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return {AskOutcome::silent, {}};
        pollfd readable{fd_, POLLIN, 0};
        // With 25 ms left and no traffic the slices are 10, 10 and 5 ms, so the end of the peer is
        // noticed soon and the deadline is kept.
        if (::poll(&readable, 1, static_cast<int>(std::min(left, kLookAgain).count())) > 0) {
            while (auto received = receive(fd_)) {
                // The uid alone would let another program of this user answer; the pid ties the
                // reply to the one asked.
                if (!received->sender || received->sender->uid != ::geteuid() || received->sender->pid != peer)
                    continue;
                const auto words = split_words(received->text);
                std::uint32_t answered = 0;
                WORD about = 0;
                if (words.size() == 3 && parse_number(words[0], &answered) && answered == serial &&
                    parse_hwnd(words[2], &about) && about == hwnd) {
                    return {AskOutcome::answered, std::string(words[1])};
                }
            }
            // Something came but it was no match; the deadline is checked again before the next
            // wait.
            continue;
        }
        // Asked only after a slice that brought nothing, so a reply already queued wins over the
        // news that its sender has left.
        if (!still_there()) return {AskOutcome::gone, {}};
    }
}

// Meant for release alone: the handle is passed as 0, which parse_request refuses for find and
// raise. If the peer's queue is full or nobody listens, the message is lost without notice.
void AskingSocket::tell(const std::filesystem::path& socket, RequestKind kind) {
    const auto address = PathAddress::of(socket);
    if (!address) return;
    const std::string text = format_request(kind, 0, ++serial_);
    ::sendto(fd_, text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL, address->get(), address->size());
}

}  // namespace win16::session
