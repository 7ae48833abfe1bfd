// The DOS view keeps each directory's names and the profile store WIN.INI's text: they are
// read once, and again as soon as another process changes them, even within the tick of the
// file system's clock in which they were read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "kernel/change_stamp.h"
#include "kernel/host_listings.h"
#include "kernel/profile_testing.h"
#include "mounted_dirs.h"
#include "settled_file.h"
#include "win16/kernel.h"
#include "win16/runtime.h"
#include "win16/user.h"

namespace {

namespace fs = std::filesystem;
using win16::kernel::testing::host_directory_reads;
using win16::kernel::testing::profile_file_reads;
using win16::kernel::testing::wait_until_settled;

// A child process that makes one change for each byte it is sent, and answers with a byte
// once the change is made: each change lands right after the parent's last look.
class Changer {
public:
    explicit Changer(std::function<bool(int)> change) {
        if (::pipe(to_child_) != 0 || ::pipe(from_child_) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(to_child_[1]);
            ::close(from_child_[0]);
            unsigned char step = 0;
            while (::read(to_child_[0], &step, 1) == 1) {
                const unsigned char done = change(step) ? 1 : 0;
                if (::write(from_child_[1], &done, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(to_child_[0]);
        ::close(from_child_[1]);
    }
    ~Changer() {
        ::close(to_child_[1]);
        if (child_ > 0) ::waitpid(child_, nullptr, 0);
        ::close(from_child_[0]);
    }
    // True once the child has made change `step`.
    bool make(unsigned char step) {
        unsigned char done = 0;
        return child_ > 0 && ::write(to_child_[1], &step, 1) == 1 && ::read(from_child_[0], &done, 1) == 1 && done == 1;
    }

private:
    int to_child_[2] = {-1, -1};
    int from_child_[2] = {-1, -1};
    pid_t child_ = -1;
};

// The rule that decides whether a kept copy can be trusted, on times this machine's file
// system may never give (its times can be finer than its clock): a change made within the
// same step of the file system's clock as the read must never pass for no change.
TEST(ChangeStamps, AreTrustedOnlyOnceTheFileSystemsClockHasMovedPastThem) {
    const struct {
        const char* what;
        timespec modified;
        timespec changed;
        timespec clock;
        bool settled;
    } cases[] = {
        {"changed at the clock's own time", {90, 0}, {100, 123456789}, {100, 123456789}, false},
        {"changed a nanosecond before", {90, 0}, {100, 123456789}, {100, 123456790}, true},
        {"whole seconds, one second before", {100, 0}, {100, 0}, {101, 500000000}, false},
        {"whole seconds, two seconds before (FAT)", {100, 0}, {100, 0}, {102, 0}, true},
        {"10 ms steps, within the step", {100, 120000000}, {100, 120000000}, {100, 125000000}, false},
        {"10 ms steps, a step before", {100, 120000000}, {100, 120000000}, {100, 130000000}, true},
        {"modification time set ahead by hand", {200, 0}, {100, 123456789}, {150, 0}, false},
        {"a clock set back", {100, 1}, {100, 123456789}, {99, 0}, false},
    };
    for (const auto& c : cases) {
        win16::kernel::ChangeStamp stamp;
        stamp.modified = c.modified;
        stamp.changed = c.changed;
        EXPECT_EQ(win16::kernel::is_settled(stamp, c.clock), c.settled) << c.what;
    }
}

class ReadOnce : public MountedDirs {};

using Visible = std::map<std::string, std::string>;  // DOS path below C:\VMR\ to host path below the program directory

struct FolderStep {
    enum class Op { create, rename, remove, make_directory } op;
    const char* path;
    const char* to;
    Visible visible;  // what the DOS view shows afterwards
};

const FolderStep kFolderSteps[] = {
    {FolderStep::Op::create, "a.imj", "", {{"A.IMJ", "a.imj"}}},
    {FolderStep::Op::rename, "a.imj", "b.imj", {{"B.IMJ", "b.imj"}}},
    // The same DOS name on another host name: only the names differ, not the size.
    {FolderStep::Op::rename, "b.imj", "B.IMJ", {{"B.IMJ", "B.IMJ"}}},
    {FolderStep::Op::create, "c.imj", "", {{"B.IMJ", "B.IMJ"}, {"C.IMJ", "c.imj"}}},
    {FolderStep::Op::rename, "c.imj", "a.imj", {{"A.IMJ", "a.imj"}, {"B.IMJ", "B.IMJ"}}},
    {FolderStep::Op::remove, "B.IMJ", "", {{"A.IMJ", "a.imj"}}},
    {FolderStep::Op::make_directory, "Album", "", {{"A.IMJ", "a.imj"}}},
    {FolderStep::Op::rename, "a.imj", "Album/x.imj", {{"ALBUM\\X.IMJ", "Album/x.imj"}}},
    {FolderStep::Op::rename, "Album", "album", {{"ALBUM\\X.IMJ", "album/x.imj"}}},
    // Out of sight: no longer a DOS name.
    {FolderStep::Op::rename, "album/x.imj", "album/x.imj.part", {}},
    {FolderStep::Op::remove, "album/x.imj.part", "", {}},
    {FolderStep::Op::remove, "album", "", {}},
};

bool make_folder_change(const fs::path& program, const FolderStep& step) {
    const fs::path path = program / step.path;
    switch (step.op) {
        case FolderStep::Op::create: {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            return fd >= 0 && ::close(fd) == 0;
        }
        case FolderStep::Op::rename: return ::rename(path.c_str(), (program / step.to).c_str()) == 0;
        case FolderStep::Op::remove: return ::remove(path.c_str()) == 0;
        case FolderStep::Op::make_directory: return ::mkdir(path.c_str(), 0755) == 0;
    }
    return false;
}

// What lookups and a listing of C:\VMR\?.IMJ (names of one letter, not the photos) show
// against what they should: empty when alike.
std::string mismatches(const fs::path& program, const Visible& visible) {
    std::ostringstream out;
    for (const char* probe : {"A.IMJ", "B.IMJ", "C.IMJ", "ALBUM\\X.IMJ"}) {
        const std::optional<fs::path> found = win16::resolve_dos_path(std::string("C:\\VMR\\") + probe);
        const auto wanted = visible.find(probe);
        const std::optional<fs::path> expected = wanted == visible.end()
                                                     ? std::nullopt
                                                     : std::optional<fs::path>(program / wanted->second);
        if (found != expected) {
            out << probe << " found as " << found.value_or("<nothing>") << ", not " << expected.value_or("<nothing>")
                << "; ";
        }
    }
    std::string listed;
    std::string wanted_listed;
    if (const auto listing = win16::list_dos_directory("C:\\VMR\\?.IMJ", DDL_READWRITE)) {
        for (const win16::DosDirEntry& entry : listing->entries) listed += entry.text + " ";
    }
    for (const auto& [dos, host] : visible) {
        if (dos.find('\\') == std::string::npos) wanted_listed += dos + " ";
    }
    if (listed != wanted_listed) out << "listed \"" << listed << "\", not \"" << wanted_listed << "\"";
    return out.str();
}

TEST_F(ReadOnce, EveryChangeOfAnotherProcessShowsAtTheNextLookup) {
    // Photos beside the names that change; each change is read among them.
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%04d.IMJ", i);
        write_file(program / name, "x");
    }
    ASSERT_TRUE(win16::resolve_dos_path("C:\\VMR\\P0000.IMJ"));
    const fs::path dir = program;
    Changer changer([&](int step) { return make_folder_change(dir, kFolderSteps[step]); });
    // Rounds enough that changes fall both within the clock tick of the last read and
    // just past it.
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t step = 0; step < std::size(kFolderSteps); ++step) {
            ASSERT_TRUE(changer.make(static_cast<unsigned char>(step))) << "round " << round << " step " << step;
            const std::string wrong = mismatches(program, kFolderSteps[step].visible);
            ASSERT_EQ(wrong, "") << "round " << round << " after step " << step << " (" << kFolderSteps[step].path
                                 << ")";
        }
    }
    EXPECT_EQ(win16::resolve_dos_path("C:\\VMR\\P0099.IMJ"), program / "P0099.IMJ");
}

TEST_F(ReadOnce, AFolderIsReadOnceWhileItStaysAlike) {
    write_file(program / "Photo1.imj", "x");
    write_file(program / "PHOTO2.IMJ", "x");
    wait_until_settled(program);
    const std::uint64_t before = host_directory_reads();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(win16::resolve_dos_path("C:\\VMR\\PHOTO1.IMJ"), program / "Photo1.imj");
        EXPECT_FALSE(win16::resolve_dos_path("C:\\VMR\\PHOTO3.IMJ"));
    }
    // A file's own contents and mode are not the folder's: the names stay kept, while a
    // listing still tells a file that became read-only.
    write_file(program / "PHOTO2.IMJ", "changed");
    fs::permissions(program / "PHOTO2.IMJ", fs::perms::owner_read);
    EXPECT_EQ(win16::resolve_dos_path("C:\\VMR\\photo2.imj"), program / "PHOTO2.IMJ");
    const auto listing = win16::list_dos_directory("C:\\VMR\\*.IMJ", DDL_READWRITE);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->entries.size(), 1u);
    EXPECT_EQ(listing->entries[0].text, "PHOTO1.IMJ");
    EXPECT_EQ(host_directory_reads() - before, 1u);

    write_file(program / "PHOTO3.IMJ", "x");
    wait_until_settled(program);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(win16::resolve_dos_path("C:\\VMR\\PHOTO3.IMJ"), program / "PHOTO3.IMJ");
    EXPECT_EQ(host_directory_reads() - before, 2u);
}

// A folder stamped with a time not yet past is read at every lookup: a change made now
// could leave its times as they are.
TEST_F(ReadOnce, AFolderWhoseTimeIsNotYetPastIsReadEveryTime) {
    write_file(program / "PHOTO1.IMJ", "x");
    timespec future = win16::kernel::stamp_clock_now();
    future.tv_sec += 3600;
    const timespec times[2] = {future, future};
    ASSERT_EQ(::utimensat(AT_FDCWD, program.c_str(), times, 0), 0);
    const std::uint64_t before = host_directory_reads();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(win16::resolve_dos_path("C:\\VMR\\PHOTO1.IMJ"));
    EXPECT_EQ(host_directory_reads() - before, 3u);
}

class ReadOnceProfile : public MountedDirs {
protected:
    static constexpr char kText[] = "[Vistamere]\r\nINDEX=3\r\n";

    static std::string index() {
        char value[16];
        GetProfileString("Vistamere", "INDEX", "none", value, sizeof value);
        return value;
    }

    // Writes `text` over the file where it stands and puts its modification time back.
    static bool rewrite_in_place(const fs::path& path, const char* text, bool keep_time) {
        struct stat before {};
        if (::stat(path.c_str(), &before) != 0) return false;
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0) return false;
        const auto size = static_cast<ssize_t>(std::strlen(text));
        bool ok = ::write(fd, text, static_cast<std::size_t>(size)) == size;
        const timespec times[2] = {before.st_atim, before.st_mtim};
        if (keep_time) ok = ::futimens(fd, times) == 0 && ok;
        return ::close(fd) == 0 && ok;
    }

    // Puts a new file of the same size and modification time in the old one's place.
    static bool replace_alike(const fs::path& path, const char* text) {
        struct stat before {};
        if (::stat(path.c_str(), &before) != 0) return false;
        const fs::path temporary = path.string() + ".new";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        const auto size = static_cast<ssize_t>(std::strlen(text));
        bool ok = ::write(fd, text, static_cast<std::size_t>(size)) == size;
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ok = ::futimens(fd, times) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        return ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    }
};

TEST_F(ReadOnceProfile, AChangeByAnotherProcessShowsAtTheNextRead) {
    const fs::path ini = win_ini();
    const struct {
        const char* change;
        std::function<bool()> in_child;
        const char* expected;
    } cases[] = {
        {"rewritten in place, same size", [&] { return rewrite_in_place(ini, "[Vistamere]\r\nINDEX=4\r\n", false); },
         "4"},
        {"rewritten in place, same size and modification time",
         [&] { return rewrite_in_place(ini, "[Vistamere]\r\nINDEX=5\r\n", true); }, "5"},
        {"replaced by a file of the same size and modification time",
         [&] { return replace_alike(ini, "[Vistamere]\r\nINDEX=6\r\n"); }, "6"},
        {"written by another copy", [] { return WriteProfileString("Vistamere", "INDEX", "7") != FALSE; }, "7"},
        {"removed", [&] { return ::unlink(ini.c_str()) == 0; }, "none"},
    };
    for (const bool settled : {false, true}) {
        for (const auto& c : cases) {
            write_file(ini, kText);
            if (settled) wait_until_settled(ini);
            ASSERT_EQ(index(), "3") << c.change;
            Changer changer([&](int) { return c.in_child(); });
            ASSERT_TRUE(changer.make(0)) << c.change;
            EXPECT_EQ(index(), c.expected) << c.change << (settled ? ", after the file had settled" : ", at once");
        }
    }
}

TEST_F(ReadOnceProfile, ReadsOfAnUnchangedFileReadItOnce) {
    write_file(win_ini(), kText);
    wait_until_settled(win_ini());
    wait_until_settled(windows);
    const std::uint64_t file_reads = profile_file_reads();
    const std::uint64_t directory_reads = host_directory_reads();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(index(), "3");
    EXPECT_EQ(GetProfileInt("Vistamere", "INDEX", 0), 3u);
    EXPECT_EQ(profile_file_reads() - file_reads, 1u);
    EXPECT_EQ(host_directory_reads() - directory_reads, 1u);

    // A write reads the file under its lock, and the next read takes the new file.
    ASSERT_TRUE(WriteProfileString("Vistamere", "INDEX", "8"));
    wait_until_settled(win_ini());
    wait_until_settled(windows);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(index(), "8");
    EXPECT_EQ(profile_file_reads() - file_reads, 3u);
}

}  // namespace
