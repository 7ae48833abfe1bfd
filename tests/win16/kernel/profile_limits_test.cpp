// WIN.INI at the store's limits: a file too large to rewrite whole, and the temporary
// files that writers killed in the middle of a save leave behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "kernel/profile_file.h"
#include "mounted_dirs.h"
#include "win16/kernel.h"

namespace {

namespace fs = std::filesystem;
using win16::kernel::kMaxProfileBytes;

class ProfileLimits : public MountedDirs {
protected:
    std::vector<std::string> names_in(const fs::path& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static void write_at(const fs::path& path, std::uint64_t offset, const std::string& text) {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(offset));
        out << text;
    }
};

// Sparse files: the holes read as NUL bytes and take no room on the disk.
TEST_F(ProfileLimits, WinIniOverTheLimitIsReadFromItsStartAndNeverWritten) {
    const std::string head = "[Vistamere]\nDISPLAY=2004\n";
    const std::string tail = "\n[After]\nX=1\n";
    struct Case {
        std::uint64_t size;
        bool whole;  // read and written as a whole
    };
    const Case cases[] = {{kMaxProfileBytes, true}, {kMaxProfileBytes + 1, false}, {std::uint64_t{3} << 30, false}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // A directory each: the warning comes once for each file.
        const fs::path dir = windows / ("case" + std::to_string(number++));
        fs::create_directory(dir);
        win16::set_mounts({program, dir});
        const fs::path ini = dir / "WIN.INI";
        write_file(ini, head);
        ASSERT_EQ(::truncate(ini.c_str(), static_cast<off_t>(c.size)), 0);
        // A line at the file's very end, and in the large file one across the limit.
        const bool cut = c.size > 2 * kMaxProfileBytes;
        if (cut) write_at(ini, kMaxProfileBytes - 20, "\n[Cut]\nY=1234567890123\n");
        write_at(ini, c.size - tail.size(), tail);

        ::testing::internal::CaptureStderr();
        EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 0), 2004);
        EXPECT_EQ(GetProfileInt("After", "X", 0), c.whole ? 1 : 0);
        if (cut) {
            char value[32];
            GetProfileString("Cut", "Y", "none", value, sizeof value);
            EXPECT_STREQ(value, "none");  // never a value cut short
        }
        EXPECT_EQ(WriteProfileString("Vistamere", "DISPLAY", "2003") != FALSE, c.whole);
        EXPECT_EQ(WriteProfileString("New", "KEY", "1") != FALSE, c.whole);
        const std::string errors = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 0), c.whole ? 2003 : 2004);
        if (c.whole) {
            EXPECT_EQ(errors, "");
            continue;
        }
        EXPECT_EQ(errors, "win16 kernel: " + ini.string() +
                              " is larger than 16 MiB: only its start is read, and it is never written\n");
        EXPECT_EQ(fs::file_size(ini), c.size);
        std::ifstream in(ini, std::ios::binary);
        std::string start(head.size(), '\0');
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, head);
        in.seekg(static_cast<std::streamoff>(c.size - tail.size()));
        std::string end(tail.size(), '\0');
        in.read(end.data(), static_cast<std::streamsize>(end.size()));
        EXPECT_EQ(end, tail);
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"WIN.INI", "WIN.INI.lock"}));
    }
}

// A writer killed in mid-save leaves its temporary file; the next write, under the same
// lock, removes every one of them and nothing else.
TEST_F(ProfileLimits, TemporariesOfKilledWritersGoWithTheNextWrite) {
    // Big enough that a save takes a while, so that a kill lands in one.
    std::string text = "; kept\n[Vistamere]\nDISPLAY=2003\n[Filler]\n";
    while (text.size() < (4 << 20)) text += "KEY" + std::to_string(text.size()) + "=some value or other\n";
    write_file(win_ini(), text);
    const auto has_temporary = [&] {
        const auto names = names_in(windows);
        return std::any_of(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".tmp"); });
    };
    for (int attempt = 0; attempt < 20 && !has_temporary(); ++attempt) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            for (int i = 0;; ++i) WriteProfileString("Vistamere", "DISPLAY", i % 2 ? "2003" : "2004");
        }
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!has_temporary() && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    ASSERT_TRUE(has_temporary()) << "no kill landed in a save";

    // One from long ago, in another spelling, and files that only look like temporaries.
    const std::vector<std::string> foreign = {"OTHER.INI.1.2.tmp", "WIN.INI.1.2.tmp.keep", "WIN.INI.1.tmp",
                                              "WIN.INI.a.2.tmp",   "WIN.INI.bak",          "WIN.INIX.1.2.tmp"};
    write_file(windows / "win.ini.99.7.tmp", "stale");
    for (const std::string& name : foreign) write_file(windows / name, "kept");

    EXPECT_TRUE(WriteProfileString("Vistamere", "DISPLAY", "2005"));
    EXPECT_EQ(GetProfileInt("Vistamere", "DISPLAY", 0), 2005);
    std::vector<std::string> expected = foreign;
    expected.push_back("WIN.INI");
    expected.push_back("WIN.INI.lock");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(windows), expected);
    for (const std::string& name : foreign) EXPECT_EQ(read_file(windows / name), "kept") << name;
}

}  // namespace
