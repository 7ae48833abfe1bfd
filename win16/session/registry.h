// The registry of one session: a directory holding one small file per program, listing its
// top-level windows. A program rewrites its file (atomically) when its windows change and
// removes it at exit; files of programs that died are ignored and removed by whoever finds them.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/types.h"

namespace win16::session {

// A process as it can be told apart from a later one that got the same pid.
struct ProcessId {
    pid_t pid = 0;
    std::uint64_t start_time = 0;  // clock ticks after boot; 0 when unknown
    bool operator==(const ProcessId&) const = default;
};
ProcessId this_process();
bool is_alive(const ProcessId& process);

struct PublishedWindow {
    WORD hwnd = 0;  // the 16-bit handle in its own program
    bool visible = false;
    bool minimized = false;
    std::string class_name;
    std::string title;
    bool operator==(const PublishedWindow&) const = default;
};

struct ProcessEntry {
    ProcessId process;
    std::string session_key;
    std::vector<PublishedWindow> windows;  // top of its z-order first
};

constexpr std::size_t kMaxPublishedWindows = 256;
constexpr std::size_t kMaxEntryBytes = 64 * 1024;

std::string format_entry(const ProcessEntry& entry);
// nullopt for anything that is not a well-formed entry.
std::optional<ProcessEntry> parse_entry(std::string_view text);

class Registry {
public:
    Registry(std::filesystem::path dir, std::string session_key, ProcessId self);

    // Replaces this program's entry; readers see the old one or the new one, never a part.
    [[nodiscard]] bool publish(const std::vector<PublishedWindow>& windows);
    void withdraw();

    // The entries of the other live programs of this session; removes those of dead ones.
    std::vector<ProcessEntry> others();

    // Whether the program `pid` still has an entry (it withdraws it as it leaves).
    bool has_entry(pid_t pid) const;
    std::filesystem::path socket_path(pid_t pid) const;
    const std::filesystem::path& dir() const { return dir_; }
    const ProcessId& self() const { return self_; }

private:
    std::filesystem::path entry_path(pid_t pid) const;
    void remove_files_of(pid_t pid);

    std::filesystem::path dir_;
    std::string key_;
    ProcessId self_;
};

// Removes, under the registry's root, what programs that died left behind in sessions nobody
// came back to: their files, and the session directories that are then empty.
void sweep_abandoned_sessions(const std::filesystem::path& root);

}  // namespace win16::session
