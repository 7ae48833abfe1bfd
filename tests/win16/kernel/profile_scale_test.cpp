/*
 * Puts WIN.INI under load, first with one very long section and then with two processes writing at
 * once. Both tests build their key names from a running number that is also the value, so a lookup
 * can be checked without a table. The first compares the whole file after its edits, and the
 * second counts lost keys once both writers have ended.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "mounted_dirs.h"
#include "win16/kernel.h"

namespace {

class ProfileScale : public MountedDirs {};

TEST_F(ProfileScale, SectionOfOneHundredThousandKeys) {
    constexpr int kKeys = 100000;
    std::string text = "; before\n[Other]\nA=1\n[Big]\n";
    for (int i = 0; i < kKeys; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    text += "[After]\nB=2\n";
    write_file(win_ini(), text);

    char value[16];
    EXPECT_EQ(GetProfileString("Big", "K99999", "", value, sizeof value), 5);
    EXPECT_STREQ(value, "99999");
    EXPECT_EQ(GetProfileInt("big", "k50000", 0), 50000);
    EXPECT_EQ(GetProfileInt("After", "B", 0), 2);

    // The names K0 to K99999 take 688890 bytes with their zeros, so the list fits into this
    // 1048576-byte buffer uncut.
    std::string keys(1 << 20, '#');
    const int listed = GetProfileString("Big", nullptr, "", keys.data(), static_cast<int>(keys.size()));
    int count = 0;
    // Each listed name ends in one zero, and the list's extra closing zero is not part of the
    // returned length, so zeros equal keys.
    for (int i = 0; i < listed; ++i) count += keys[static_cast<std::size_t>(i)] == '\0';
    EXPECT_EQ(count, kKeys);

    EXPECT_TRUE(WriteProfileString("Big", "K99999", "last"));
    EXPECT_TRUE(WriteProfileString("Big", "NEW", "1"));
    std::string expected = text;
    // 13 is the length of the old line with its line break. NEW belongs right after the section's
    // last key, before [After].
    expected.replace(expected.find("K99999=99999\n"), 13, "K99999=last\nNEW=1\n");
    EXPECT_EQ(read_file(win_ini()), expected);
}

// Two processes write 200 keys each at the same time; the lock around every
// read-modify-write keeps all 400.
TEST_F(ProfileScale, TwoWritersLoseNoKeys) {
    write_file(win_ini(), "; shared\r\n[Race]\r\n");
    constexpr int kKeysEach = 200;
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = ::fork();
        // The child leaves through _exit, so it never goes on into the checks below or the
        // fixture's TearDown.
        if (children[writer] == 0) {
            for (int i = 0; i < kKeysEach; ++i) {
                const std::string key = "W" + std::to_string(writer) + "K" + std::to_string(i);
                if (!WriteProfileString("Race", key.c_str(), std::to_string(i).c_str())) ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int missing = 0;
    for (int writer = 0; writer < 2; ++writer) {
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string key = "W" + std::to_string(writer) + "K" + std::to_string(i);
            // The default -1 equals no i, so a lost key counts as missing just as a wrong value
            // does.
            missing += GetProfileInt("Race", key.c_str(), -1) != i;
        }
    }
    EXPECT_EQ(missing, 0);
    // 18 bytes are the comment line (10) and the section header (8), each with its CR LF.
    EXPECT_EQ(read_file(win_ini()).substr(0, 18), "; shared\r\n[Race]\r\n");
}

}  // namespace
