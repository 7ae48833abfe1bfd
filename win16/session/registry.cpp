/*
 * Keeps one text file per process in a session directory and reads the files of the others back.
 * publish turns a window list into text with format_entry, writes it under a temporary name and
 * renames it into place. others walks the directory, passes candidates through read_entry_file and
 * parse_entry, and keeps those whose process is alive and whose key matches. Two tests of life are
 * used: is_alive decides whether an entry counts, pid_gone whether files may be deleted. The
 * processes share the directory without a lock, so readers depend on that rename to see whole
 * entries.
 */
#include "session/registry.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>

namespace win16::session {

namespace {

// parse_entry compares the whole first line with this, so a file with any other number at the end
// is refused.
constexpr std::string_view kHeader = "win16-session-entry 1";
// remove_files_of spells the same suffix out again; the two must change together.
constexpr std::string_view kEntrySuffix = ".windows";

// Texts are written as hex digits ("-" when empty), so that any title fits on one line.
std::string to_hex(std::string_view text) {
    // An empty text must still leave a word on the line: split_words yields no word after a
    // trailing space, so an empty title would leave parse_window with five words instead of six.
    if (text.empty()) return "-";
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

std::optional<std::string> from_hex(std::string_view hex) {
    if (hex == "-") return std::string();
    // An empty word is refused, since to_hex writes "-" for an empty text; an odd count cannot be
    // whole bytes.
    if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // Both digits must be used up: "4x" parses as 4 but stops one character early, so it is
        // refused.
        if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

// Accepts a text only when all of it is a number that fits T: "12a" and an overflowing value both
// fail. *out may already hold 12 after "12a", so callers must look at the result first.
template <typename T>
bool parse_number(std::string_view text, T* out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at single spaces; the views point into `line` and live no longer than its text. Two
// spaces in a row give an empty word, which upsets the word counts the parsers insist on.
std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t end = line.find(' ', i);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

std::optional<PublishedWindow> parse_window(const std::vector<std::string_view>& w) {
    if (w.size() != 6 || w[0] != "window") return std::nullopt;
    PublishedWindow out;
    // Parsed wider than WORD so that 65536 is seen as out of range instead of being cut down to 0.
    unsigned hwnd = 0;
    int visible = 0;
    int minimized = 0;
    if (!parse_number(w[1], &hwnd) || hwnd == 0 || hwnd > 0xFFFF) return std::nullopt;
    if (!parse_number(w[2], &visible) || visible < 0 || visible > 1) return std::nullopt;
    if (!parse_number(w[3], &minimized) || minimized < 0 || minimized > 1) return std::nullopt;
    auto class_name = from_hex(w[4]);
    auto title = from_hex(w[5]);
    if (!class_name || !title) return std::nullopt;
    out.hwnd = static_cast<WORD>(hwnd);
    out.visible = visible == 1;
    out.minimized = minimized == 1;
    out.class_name = std::move(*class_name);
    out.title = std::move(*title);
    return out;
}

// Reads a file only when it is a regular file of ours of a sane size (never through a link).
std::optional<std::string> read_entry_file(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open from hanging when the name turns out to be a FIFO. The checks
    // below use fstat on the descriptor, so they concern the very file that is read, even if the
    // name is replaced meanwhile.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
        static_cast<std::size_t>(st.st_size) <= kMaxEntryBytes) {
        std::string data(static_cast<std::size_t>(st.st_size), '\0');
        ssize_t n = ::read(fd, data.data(), data.size());
        // A short read counts as failure; the caller skips the file this time.
        if (n == st.st_size) text = std::move(data);
    }
    ::close(fd);
    return text;
}

// write may take only part of the data, so the rest is offered again until nothing is left. A
// return of 0 counts as failure, which keeps the loop from spinning.
bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Field 22 of /proc/<pid>/stat, and whether the process is a zombie (dead, not yet reaped).
struct ProcStat {
    std::uint64_t start_time = 0;
    bool zombie = false;
};

std::optional<ProcStat> read_proc_stat(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    // The command name in parentheses may hold spaces and parentheses: fields start after the last ')'.
    std::size_t close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    ProcStat out;
    // The first field after the name is number 3, the state. With "1234 (a) b) S 1 ..." the last
    // ')' is the one after b, so "S" gets index 3 and counting on from there reaches the start
    // time at 22.
    for (int index = 3; fields >> field; ++index) {
        if (index == 3) out.zombie = field == "Z" || field == "X";
        if (index == 22) {
            if (!parse_number(std::string_view(field), &out.start_time)) return std::nullopt;
            return out;
        }
    }
    return std::nullopt;
}

// The pid belongs to no process at all: its files can go. (A pid that lives on in a new
// process is left alone: that process rewrites its own files when it joins.)
bool pid_gone(pid_t pid) {
    // Only ESRCH proves that no such process exists; EPERM means there is one that may not be
    // signalled. Without a readable stat the answer is no, so files are kept in doubt.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    auto stat = read_proc_stat(pid);
    return stat && stat->zombie;
}

}  // namespace

ProcessId this_process() {
    ProcessId self;
    self.pid = ::getpid();
    // When /proc cannot be read start_time stays 0, and is_alive then goes by the pid alone.
    if (auto stat = read_proc_stat(self.pid)) self.start_time = stat->start_time;
    return self;
}

bool is_alive(const ProcessId& process) {
    // kill gives 0 and negative pids a meaning of their own (process groups), so they must not
    // reach it.
    if (process.pid <= 0) return false;
    if (::kill(process.pid, 0) != 0 && errno != EPERM) return false;
    auto stat = read_proc_stat(process.pid);
    if (!stat) return true;  // no /proc to tell a reused pid from the same process
    if (stat->zombie) return false;
    // A different start time means that the pid was given to a new process. The entry is then dead
    // although pid_gone says no.
    return process.start_time == 0 || stat->start_time == process.start_time;
}

// A key "a", pid 1234 started at 5678 and a visible window 5 of class "Ed" without a title give
// the lines "session 61", "process 1234 5678" and "window 5 1 0 4564 -" between the header and
// "end".
std::string format_entry(const ProcessEntry& entry) {
    std::string out(kHeader);
    out += "\nsession " + to_hex(entry.session_key);
    out += "\nprocess " + std::to_string(entry.process.pid) + " " + std::to_string(entry.process.start_time);
    for (const PublishedWindow& w : entry.windows) {
        out += "\nwindow " + std::to_string(w.hwnd) + " " + (w.visible ? "1" : "0") + " " + (w.minimized ? "1" : "0") +
               " " + to_hex(w.class_name) + " " + to_hex(w.title);
    }
    out += "\nend\n";
    return out;
}

std::optional<ProcessEntry> parse_entry(std::string_view text) {
    if (text.size() > kMaxEntryBytes) return std::nullopt;
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // cut short
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // Four lines are the least: header, session, process and end. This also keeps the subtraction
    // of 4 below from wrapping around.
    if (lines.size() < 4 || lines.front() != kHeader || lines.back() != "end") return std::nullopt;
    ProcessEntry entry;
    auto session = split_words(lines[1]);
    if (session.size() != 2 || session[0] != "session") return std::nullopt;
    auto key = from_hex(session[1]);
    if (!key) return std::nullopt;
    entry.session_key = std::move(*key);
    auto process = split_words(lines[2]);
    if (process.size() != 3 || process[0] != "process") return std::nullopt;
    if (!parse_number(process[1], &entry.process.pid) || entry.process.pid <= 0) return std::nullopt;
    if (!parse_number(process[2], &entry.process.start_time)) return std::nullopt;
    if (lines.size() - 4 > kMaxPublishedWindows) return std::nullopt;
    // Starts after the three fixed lines and stops before "end". One bad window line rejects the
    // whole entry.
    for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
        auto window = parse_window(split_words(lines[i]));
        if (!window) return std::nullopt;
        entry.windows.push_back(std::move(*window));
    }
    return entry;
}

// Creates nothing on disk: `dir` has to exist before publish, whose open fails otherwise.
Registry::Registry(std::filesystem::path dir, std::string session_key, ProcessId self)
    : dir_(std::move(dir)), key_(std::move(session_key)), self_(self) {}

std::filesystem::path Registry::entry_path(pid_t pid) const {
    return dir_ / (std::to_string(pid) + std::string(kEntrySuffix));
}

bool Registry::has_entry(pid_t pid) const { return ::access(entry_path(pid).c_str(), F_OK) == 0; }

std::filesystem::path Registry::socket_path(pid_t pid) const { return dir_ / (std::to_string(pid) + ".sock"); }

bool Registry::publish(const std::vector<PublishedWindow>& windows) {
    ProcessEntry entry{self_, key_, windows};
    // The list runs from the top of the z-order, so of 300 windows the 256 topmost stay.
    // parse_entry would refuse a longer entry.
    if (entry.windows.size() > kMaxPublishedWindows) entry.windows.resize(kMaxPublishedWindows);
    const std::filesystem::path temp = dir_ / (std::to_string(self_.pid) + ".tmp");
    ::unlink(temp.c_str());
    // O_EXCL demands a new file, which is why a leftover of the same name is unlinked first.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = write_all(fd, format_entry(entry));
    // close comes first in the condition so that it runs even after a failed write; its own error
    // also counts as a failed write.
    written = ::close(fd) == 0 && written;
    // Both names lie in the same directory, so rename swaps the entry in one step. On failure the
    // old entry stays as it was.
    if (!written || ::rename(temp.c_str(), entry_path(self_.pid).c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Leaves the .sock file alone, unlike remove_files_of.
void Registry::withdraw() {
    ::unlink(entry_path(self_.pid).c_str());
    ::unlink((dir_ / (std::to_string(self_.pid) + ".tmp")).c_str());
}

void Registry::remove_files_of(pid_t pid) {
    for (const char* suffix : {".windows", ".sock", ".tmp"}) {
        ::unlink((dir_ / (std::to_string(pid) + suffix)).c_str());
    }
}

namespace {

// The pid that a registry file name starts with ("1234.windows"), or 0.
pid_t pid_of_file(const std::string& name) {
    const std::size_t dot = name.find('.');
    pid_t pid = 0;
    // Names such as "notes.txt" or ".windows" give 0, and both callers skip those files.
    if (dot == std::string::npos || !parse_number(std::string_view(name).substr(0, dot), &pid) || pid <= 0) return 0;
    return pid;
}

}  // namespace

void sweep_abandoned_sessions(const std::filesystem::path& root) {
    std::error_code ec;
    for (const auto& session_dir : std::filesystem::directory_iterator(root, ec)) {
        // is_directory follows links, so a link to a directory needs the second test to be left
        // out.
        if (!session_dir.is_directory(ec) || session_dir.is_symlink(ec)) continue;
        for (const auto& item : std::filesystem::directory_iterator(session_dir.path(), ec)) {
            const pid_t pid = pid_of_file(item.path().filename().string());
            if (pid > 0 && pid_gone(pid)) ::unlink(item.path().c_str());
        }
        // Fails, as it should, while anything of a live program is inside.
        ::rmdir(session_dir.path().c_str());
    }
}

std::vector<ProcessEntry> Registry::others() {
    std::vector<ProcessEntry> found;
    std::vector<pid_t> dead;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string name = item.path().filename().string();
        const pid_t pid = pid_of_file(name);
        const std::size_t dot = name.find('.');
        // This must come before the substr below: a pid other than 0 proves that a dot was found,
        // and substr would throw on npos.
        if (pid == 0 || pid == self_.pid) continue;
        if (name.substr(dot) != kEntrySuffix) {
            // A socket or half-written file left behind by a program that is gone.
            if (pid_gone(pid)) dead.push_back(pid);
            continue;
        }
        auto text = read_entry_file(item.path());
        if (!text) continue;
        auto entry = parse_entry(*text);
        // The pid inside must agree with the file name, because liveness is judged by the one and
        // removal goes by the other.
        if (!entry || entry->process.pid != pid) continue;
        if (!is_alive(entry->process)) {
            // If the pid now belongs to another process, the entry is skipped but its files stay.
            if (pid_gone(pid)) dead.push_back(pid);
            continue;
        }
        // Tested after liveness, so that dead entries with another key are cleaned up too.
        if (entry->session_key != key_) continue;
        found.push_back(std::move(*entry));
    }
    // Deleting waits until the walk over the directory is over. A pid may be listed twice, for its
    // .sock and its .windows; the second unlink then finds nothing.
    for (pid_t pid : dead) remove_files_of(pid);
    return found;
}

}  // namespace win16::session
