/*
 * Exercises the on-disk registry through which programs of a session learn of each other's
 * windows. format_entry and parse_entry turn an entry into text and back, Registry keeps its own
 * entry in a file named by pid, and others() reads the remaining files and weighs them against the
 * processes that are running. The tests write foreign entries by hand, with the parent process as
 * a live pid and a reaped child as a dead one. The end covers the sweep of whole session
 * directories and the liveness check itself.
 */
#include "session/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "file_modes.h"
#include "temp_dir.h"

namespace win16::session {
namespace {

using vmr_test::TempDir;

const std::string kKey = "name:test";

// A pid that belonged to a process that has ended and been reaped.
pid_t dead_pid() {
    pid_t child = ::fork();
    // _exit leaves at once, so the child runs no exit handlers and does not flush output buffers
    // it copied from the test program.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

void write_file(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// An entry with a single window. RefusesMalformedText edits the text this gives, so handle 7 and
// the first flag being true are part of what it relies on ("window 7 1 ").
ProcessEntry entry_of(pid_t pid, std::uint64_t start, const std::string& key, const std::string& title) {
    return ProcessEntry{ProcessId{pid, start}, key, {PublishedWindow{7, true, false, "cls", title}}};
}

TEST(RegistryEntry, RoundTripsAnyText) {
    ProcessEntry entry;
    entry.process = ProcessId{4242, 987654321};
    entry.session_key = "dir:/home/a b/win";
    // The values sit at the edges: the lowest and highest 16-bit handles, an empty title, a class
    // with a space, and a title holding a line "end" that would close the entry early if it were
    // written as it stands.
    entry.windows = {
        PublishedWindow{1, true, false, "vmr_class", "Vistamere"},
        PublishedWindow{0xFFFF, false, true, "fs_class", ""},
        PublishedWindow{300, true, true, "odd class", "two\nlines end\n"},
    };
    auto parsed = parse_entry(format_entry(entry));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->process, entry.process);
    EXPECT_EQ(parsed->session_key, entry.session_key);
    EXPECT_EQ(parsed->windows, entry.windows);
}

TEST(RegistryEntry, RefusesMalformedText) {
    // Class and title are written in hex. The title "T" is the byte 0x54, so its window line ends
    // in " 54", which several cases below alter.
    const std::string good = format_entry(entry_of(10, 5, kKey, "T"));
    ASSERT_TRUE(parse_entry(good));
    // Changes the first match of `from` in the good text. If the format changes and `from` is no
    // longer found, replace throws out_of_range, so a case cannot quietly test the unaltered text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each text is one edit away from one that parses, so the refusal comes from that edit. For
    // example, 65536 is one more than a 16-bit handle can hold, and " 5" is half a byte of hex.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 4)},
        {"no end line", replaced("end\n", "")},
        {"other header", replaced("entry 1", "entry 2")},
        {"handle 0", replaced("window 7 ", "window 0 ")},
        {"handle beyond 16 bits", replaced("window 7 ", "window 65536 ")},
        {"flag 2", replaced("window 7 1 ", "window 7 2 ")},
        {"odd hex", replaced(" 54\n", " 5\n")},
        {"not hex", replaced(" 54\n", " zz\n")},
        {"pid 0", replaced("process 10 ", "process 0 ")},
        {"extra word", replaced(" 54\n", " 54 55\n")},
        {"unknown line", replaced("end\n", "raise 7\nend\n")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(parse_entry(c.text)) << c.name;
    }
    ProcessEntry many = entry_of(10, 5, kKey, "T");
    // Copies of a window that is fine by itself, one more than the limit, so only the count can be
    // at fault.
    many.windows.assign(kMaxPublishedWindows + 1, many.windows.front());
    EXPECT_FALSE(parse_entry(format_entry(many)));
}

TEST(Registry, PublishReplacesTheEntryWholeAndWithdrawRemovesIt) {
    TempDir dir;
    Registry registry(dir.path(), kKey, this_process());
    const auto path = dir / (std::to_string(::getpid()) + ".windows");
    ASSERT_TRUE(registry.publish({PublishedWindow{3, true, false, "a", "first"}}));
    // The second list shares nothing with the first. One window titled "second" afterwards means
    // the file was replaced, not added to.
    ASSERT_TRUE(registry.publish({PublishedWindow{4, false, true, "b", "second"}}));

    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto entry = parse_entry(text);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->process, this_process());
    ASSERT_EQ(entry->windows.size(), 1u);
    EXPECT_EQ(entry->windows[0].title, "second");
    EXPECT_EQ(testing::mode_of(path), 0600u);
    // Only the entry: no half-written file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    registry.withdraw();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Registry, OthersAreTheLiveProgramsOfTheSameSession) {
    TempDir dir;
    const pid_t self = ::getpid();
    const pid_t parent = ::getppid();  // alive for as long as we are
    const pid_t gone = dead_pid();
    Registry registry(dir.path(), kKey, this_process());
    // Our own entry lies in the same directory, so the single result below also shows that
    // others() leaves out the program that asks.
    ASSERT_TRUE(registry.publish({PublishedWindow{1, true, false, "cls", "mine"}}));

    // Start time 0: unknown, so a live pid is taken at its word.
    write_file(dir / (std::to_string(parent) + ".windows"), format_entry(entry_of(parent, 0, kKey, "live")));
    // This entry is well formed and of the right session; only its dead pid keeps it out of the
    // result and gets it removed.
    write_file(dir / (std::to_string(gone) + ".windows"), format_entry(entry_of(gone, 0, kKey, "dead")));
    write_file(dir / (std::to_string(gone) + ".sock"), "");
    // Neither the name nor the text is that of an entry. It must not keep the live program from
    // being listed.
    std::ofstream(dir / "junk.windows") << "not an entry\n";

    auto others = registry.others();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].process.pid, parent);
    EXPECT_EQ(others[0].windows[0].title, "live");
    // The dead program's files are cleaned away; ours and the live one's stay.
    EXPECT_FALSE(std::filesystem::exists(dir / (std::to_string(gone) + ".windows")));
    EXPECT_FALSE(std::filesystem::exists(dir / (std::to_string(gone) + ".sock")));
    EXPECT_TRUE(std::filesystem::exists(dir / (std::to_string(self) + ".windows")));
    EXPECT_TRUE(std::filesystem::exists(dir / (std::to_string(parent) + ".windows")));
}

TEST(Registry, IgnoresEntriesThatCannotBeTrusted) {
    TempDir dir;
    TempDir elsewhere;
    const pid_t parent = ::getppid();
    const auto parent_file = dir / (std::to_string(parent) + ".windows");
    const ProcessId parent_now = [&] {
        // The parent's real start time, as its own entry would hold it.
        std::ifstream in("/proc/" + std::to_string(parent) + "/stat");
        std::string line;
        std::getline(in, line);
        // The program name stands in parentheses and may itself hold spaces or a ')', so the
        // fields are counted from the last ')'.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        std::string field;
        // The first word after the name is field 3, the process state. Twenty reads, for i from 3
        // to 22, leave field 22 in `field`: the start time in clock ticks since boot.
        for (int i = 3; i <= 22; ++i) fields >> field;
        return ProcessId{parent, std::stoull(field)};
    }();
    Registry registry(dir.path(), kKey, this_process());

    const struct {
        const char* name;
        void (*make)(const std::filesystem::path& at, const std::filesystem::path& elsewhere, ProcessId p);
        bool removed;  // the pid still lives, so nothing is removed
    } cases[] = {
        {"another session",
         [](auto& at, auto&, ProcessId p) {
             write_file(at, format_entry(entry_of(p.pid, p.start_time, "name:other", "x")));
         },
         false},
        {"pid taken by a later process",
         [](auto& at, auto&, ProcessId p) {
             // The pid is alive but started at another time than the entry says, so the number no
             // longer means the program that wrote it.
             write_file(at, format_entry(entry_of(p.pid, p.start_time + 1, kKey, "x")));
         },
         false},
        {"entry of another pid",
         [](auto& at, auto&, ProcessId p) {
             // The file name carries the parent's pid while the text claims the next one; the two
             // must agree.
             write_file(at, format_entry(entry_of(p.pid + 1, p.start_time, kKey, "x")));
         },
         false},
        {"symbolic link",
         [](auto& at, auto& elsewhere, ProcessId p) {
             // The target is an entry that would be accepted as a plain file, so the link alone is
             // the reason to ignore it.
             write_file(elsewhere / "e", format_entry(entry_of(p.pid, p.start_time, kKey, "x")));
             std::filesystem::create_symlink(elsewhere / "e", at);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path has to be free for each case, because create_symlink throws when something is
        // there already.
        std::filesystem::remove(parent_file);
        c.make(parent_file, elsewhere.path(), parent_now);
        EXPECT_TRUE(registry.others().empty());
        // exists() follows links and is_symlink() does not, so either one counts as the file still
        // being there.
        EXPECT_TRUE(std::filesystem::is_symlink(parent_file) || std::filesystem::exists(parent_file));
    }
    // The same entry with the right identity is seen: the cases above failed for their fault alone.
    std::filesystem::remove(parent_file);
    // The link of the last case had to go first: the stream would have written through it into
    // `elsewhere` and left a link here.
    write_file(parent_file, format_entry(entry_of(parent, parent_now.start_time, kKey, "x")));
    EXPECT_EQ(registry.others().size(), 1u);
}

TEST(Registry, SweepClearsSessionsOnlyDeadProgramsWereIn) {
    TempDir root;
    const std::string gone = std::to_string(dead_pid());
    const std::string parent = std::to_string(::getppid());
    for (const char* dir : {"abandoned", "empty", "lived_in"}) std::filesystem::create_directory(root / dir);
    // The contents are empty because the sweep judges these files by the pid and ending in their
    // names.
    write_file(root / "abandoned" / (gone + ".windows"), "");
    write_file(root / "abandoned" / (gone + ".sock"), "");
    // The parent's file keeps this directory in use, yet the leftover of the dead program in it
    // must still go.
    write_file(root / "lived_in" / (gone + ".tmp"), "");
    write_file(root / "lived_in" / (parent + ".windows"), "");
    write_file(root / "lived_in" / "notes.txt", "");  // not a program's file: left alone

    sweep_abandoned_sessions(root.path());
    EXPECT_FALSE(std::filesystem::exists(root / "abandoned"));
    EXPECT_FALSE(std::filesystem::exists(root / "empty"));
    EXPECT_FALSE(std::filesystem::exists(root / "lived_in" / (gone + ".tmp")));
    EXPECT_TRUE(std::filesystem::exists(root / "lived_in" / (parent + ".windows")));
    EXPECT_TRUE(std::filesystem::exists(root / "lived_in" / "notes.txt"));
}

TEST(ProcessIdentity, TellsTheLivingFromTheDead) {
    EXPECT_TRUE(is_alive(this_process()));
    EXPECT_NE(this_process().start_time, 0u);
    EXPECT_FALSE(is_alive(ProcessId{dead_pid(), 0}));
    // Same pid, start time one tick off: a live pid is not enough when the start time is known.
    ProcessId later = this_process();
    later.start_time += 1;
    EXPECT_FALSE(is_alive(later));

    // A child that ended but was not reaped yet is dead too.
    auto stat_line = [](pid_t pid) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(in, line);
        return line;
    };
    pid_t zombie = ::fork();
    if (zombie == 0) ::_exit(0);
    // Waits for the kernel to show state Z, which follows the closing parenthesis of the name. It
    // gives up after 10000 sleeps of one millisecond, about ten seconds.
    for (int i = 0; i < 10000 && stat_line(zombie).find(") Z ") == std::string::npos; ++i) ::usleep(1000);
    // Without this, the check below could run against a child that has not ended yet. The child is
    // reaped only after that check, since reaping would remove the zombie.
    ASSERT_NE(stat_line(zombie).find(") Z "), std::string::npos);
    EXPECT_FALSE(is_alive(ProcessId{zombie, 0}));
    ::waitpid(zombie, nullptr, 0);
}

}  // namespace
}  // namespace win16::session
