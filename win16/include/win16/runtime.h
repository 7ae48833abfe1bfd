// The runtime's own controls, for hosts, the entry point, modules and tests.
// The program never includes this: it sees only <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "win16/module.h"
#include "win16/types.h"

namespace win16 {

// --- tick clock ----------------------------------------------------------------------
// The real clock counts milliseconds since the system started; the virtual clock moves
// only when told, and may start anywhere in the 32-bit range (to cross the wrap).
void use_real_clock();
void use_virtual_clock(DWORD start_tick = 65536);
bool clock_is_virtual();
void advance_virtual_clock(DWORD ms);
void set_virtual_clock(DWORD tick);

// --- calendar ------------------------------------------------------------------------
struct LocalTime {
    int year;    // e.g. 2026
    int month;   // 1..12
    int day;     // 1..31
    int hour;    // 0..23
    int minute;  // 0..59
    int second;  // 0..59
};
LocalTime local_time();
// Fixes the date the platform reports (time of day runs on); nullopt gives the real one back.
void set_local_date(std::optional<LocalTime> date);

// --- the DOS view of the host --------------------------------------------------------
struct Mounts {
    std::filesystem::path program_dir;  // C:\VMR\ .
    std::filesystem::path windows_dir;  // C:\WINDOWS\ .
};
// The Windows directory: an explicit option or $WIN16_WINDOWS_DIR, which must be an existing
// directory, else $XDG_CONFIG_HOME/vistamere (~/.config/vistamere), made with mode 0700 when
// missing. nullopt with a one-line reason in `error` when it cannot be used.
std::optional<std::filesystem::path> resolve_windows_dir(const std::optional<std::filesystem::path>& option,
                                                         std::string* error);
void set_mounts(const Mounts& mounts);
const Mounts& mounts();
// Host path of a DOS path, resolving each component without regard to case; nullopt when
// the path lies outside the mounts or a component is not visible.
std::optional<std::filesystem::path> resolve_dos_path(const std::string& dos_path);
// The current drive and directory, "C:\VMR" after set_mounts ("C:\" at the root); relative
// DOS paths resolve against it. Setting it fails for a directory that does not exist.
bool set_current_dos_dir(const std::string& dos_dir);
std::string current_dos_dir();
// The value of `key` in `section` of WIN.INI in the mounted Windows directory, as written (""
// when it has none, or there is no WIN.INI); nullopt when WIN.INI is there but cannot be read.
// `file` gets the host file it read.
std::optional<std::string> read_profile_value(std::string_view section, std::string_view key,
                                              std::filesystem::path* file);

// One line of a DOS directory listing, as DlgDirList puts it in a list box: "NAME.EXT"
// for a file, "[NAME]" for a directory ("[..]" for the parent), "[-C-]" for the drive.
enum class DosEntryKind { file, read_only_file, directory, drive };
struct DosDirEntry {
    std::string text;
    DosEntryKind kind;
};
struct DosDirListing {
    std::string directory;             // the listed directory with its trailing backslash: "C:\VMR\"
    std::string file_pattern;          // the name part of the pattern, upper case: "*.IMJ"
    std::vector<DosDirEntry> entries;  // files by name, then directories by name, then drives
};
// Lists what matches a pattern ("C:\VMR\*.IMJ", "*.*", or a directory alone) for a
// DDL_* file type; nullopt when the pattern's directory does not exist.
std::optional<DosDirListing> list_dos_directory(const std::string& dos_pattern, UINT ddl_type);

// How the DOS view sees each entry of a host directory, for tools that explain what a
// listing leaves out: the DOS name an entry is seen under, or why it is not seen. Of several
// host names with one DOS name, the first in byte order is the one seen and opened, whatever
// the others are.
enum class DosVisibility {
    seen,
    not_dos_name,   // the host name is no plain ASCII 8.3 name
    not_file,       // neither a file nor a directory: a FIFO, a device, a socket
    dangling_link,  // a symbolic link to nothing
    shadowed,       // another host name is seen under the same DOS name
};
struct HostEntryView {
    std::string host_name;
    DosVisibility visibility = DosVisibility::seen;
    std::string dos_name;                    // empty when the host name is no DOS name
    DosEntryKind kind = DosEntryKind::file;  // of a seen entry: file, read-only file or directory
    std::string seen_host_name;              // of a shadowed one: the host name seen in its place
};
// Every entry of the directory, in byte order of host names; empty when it cannot be read.
std::vector<HostEntryView> view_host_directory(const std::filesystem::path& directory);
// Whether a host file of this name can be seen at all: a plain ASCII 8.3 name.
bool is_dos_name(std::string_view host_name);

// --- the program's own files ---------------------------------------------------------
// Code is opened by absolute path from one folder only: the one this library was loaded
// from (lib/ beside the executable), which nothing writes photos to. Modules and the SDL host
// lie there; a test may point it at modules of its own (empty gives the default back).
std::filesystem::path module_dir();
void set_module_dir(const std::filesystem::path& dir);
// Help files named without a directory lie in the executable's folder (a test may name
// another; empty gives the default back).
std::filesystem::path help_dir();
void set_help_dir(const std::filesystem::path& dir);
// The host file of a help file (WinHelp's argument): one named without a directory lies in
// help_dir(), found without regard to case as a DOS name; one with a directory is a DOS path.
std::optional<std::filesystem::path> resolve_help_file(const std::string& name);

// --- accounting ----------------------------------------------------------------------
std::size_t live_global_blocks();
std::size_t live_proc_instances();
std::size_t live_menus();  // LoadMenu's menus and their pop-ups not yet destroyed
// Host folders read for the DOS view since the process started; a kept listing serves later
// lookups until its folder changes.
std::uint64_t host_directory_reads();

// --- modules -------------------------------------------------------------------------
// A module registered in process stands in for the shared object of that name. The table
// must outlive its use: unregistering stops later loads, while a module already loaded from
// it stays until its last FreeLibrary (or unload_program).
void register_module(const ModuleExportTable* table);
void unregister_module(const char* module_name);
// Registers the program's module and binds its imports. On failure returns false and
// fills `error` with a message naming the missing module or entry.
bool load_program(const ProgramImage& image, HINSTANCE* instance, std::string* error);
// Releases the program's module and the libraries it imports from (after WinMain returns).
void unload_program();
const ProgramImage* program_image();

// --- tasks ---------------------------------------------------------------------------
// A task the host marks as a DOS application (ISWINOLDAPTASK answers non-zero for it).
HTASK dos_task();
void set_dos_task_active(bool active);
bool dos_task_active();

// --- activity ------------------------------------------------------------------------
// Input anywhere on the desktop, as the host sees it; read by the activity hook module.
void report_activity();
bool take_activity();
// A module that watches the desktop's input itself hands the host a drain, which the host
// runs each time the program is about to wait: what the desktop sends is read even while
// the program does not ask (it asks only while it watches). Null removes it.
void set_activity_drain(void (*drain)());
void drain_activity();

// --- the input queue, for modules ----------------------------------------------------
// Tells whether a queued input message is one the caller is looking for.
using InputFilter = bool (*)(const MSG& message);
// Removes and returns the first queued input message (keyboard or mouse input as routed
// from the host) that `accept` accepts. Every other message stays where it was, in its
// order; nothing is dispatched or translated. nullopt when no queued input is accepted.
std::optional<MSG> take_queued_input(InputFilter accept);

// --- transitions ---------------------------------------------------------------------
// The transition library reports each transition it draws, so that hosts and tests can
// tell which effects ran and whether input stopped them.
struct TransitionRecord {
    WORD effect = 0;
    bool stopped = false;
};
constexpr std::size_t kTransitionsKept = 16;
void transition_began(WORD effect);
void transition_ended(bool stopped);
// Transitions begun since the process started; the one being drawn is counted.
std::uint32_t transitions_begun();
// The last kTransitionsKept transitions, oldest first; one being drawn is not stopped (yet).
std::vector<TransitionRecord> recent_transitions();

// --- photo decodes -------------------------------------------------------------------
// The decoder reports how each expansion ended, so that hosts and long runs can count the
// photos decoded, the files that could not be (damaged, missing) and those given up for input.
enum class DecodeOutcome { decoded, failed, aborted };
struct DecodeCounts {
    std::uint32_t decoded = 0;
    std::uint32_t failed = 0;
    std::uint32_t aborted = 0;
};
void decode_ended(DecodeOutcome outcome);
// Since the process started.
DecodeCounts decode_counts();

}  // namespace win16
