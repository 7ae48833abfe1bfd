/*
 * Checks where session files may live and what they are called. make_private_dir is tried on
 * directories with real modes and owners, registry_root on a choice of parents, and session_key
 * with session_dir_name on the naming of sessions. Refusals are told apart by a phrase in the
 * error string. Cases that need a directory owned by somebody else depend on running as root,
 * because only root may chown to another user.
 */
#include "session/private_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "file_modes.h"
#include "temp_dir.h"

namespace win16::session {
namespace {

using testing::mode_of;
using vmr_test::TempDir;

constexpr uid_t kNobody = 65534;

TEST(PrivateDir, CreatesAMissingDirectoryClosedToOthers) {
    TempDir temp;
    std::string error;
    ASSERT_TRUE(make_private_dir(temp / "fresh", &error)) << error;
    EXPECT_EQ(mode_of(temp / "fresh"), 0700u);
    // Accepted as it is the next time.
    EXPECT_TRUE(make_private_dir(temp / "fresh", &error)) << error;
}

TEST(PrivateDir, RefusesWhatOthersCouldUse) {
    TempDir temp;
    // This directory is the target of the link case. It is acceptable in itself, so that case can
    // fail only because the path is a link. The chmod fixes the mode whatever the umask did to it.
    std::filesystem::create_directory(temp / "good");
    ::chmod((temp / "good").c_str(), 0700);

    // `make` puts something at the path `at` before the call, and `problem` is a phrase the error
    // must contain. Without the phrase, a refusal for an unrelated reason would pass.
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& at, const std::filesystem::path& good);
        const char* problem;
    };
    const Case cases[] = {
        {"readable",
         [](auto& at, auto&) {
             ::mkdir(at.c_str(), 0700);
             ::chmod(at.c_str(), 0755);
         },
         "open to other users"},
        {"group_writable",
         [](auto& at, auto&) {
             ::mkdir(at.c_str(), 0700);
             ::chmod(at.c_str(), 0770);
         },
         "open to other users"},
        {"link", [](auto& at, auto& good) { std::filesystem::create_directory_symlink(good, at); }, "symbolic link"},
        {"file", [](auto& at, auto&) { std::ofstream(at) << "x"; }, "not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = temp / c.name;
        c.make(at, temp / "good");
        // A fresh string for each case, so a message left by the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(make_private_dir(at, &error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

// Another user's directory: made with chown when we may, else the root directory will do.
TEST(PrivateDir, RefusesADirectoryOfAnotherUser) {
    TempDir temp;
    std::filesystem::path theirs = "/";
    if (::geteuid() == 0) {
        theirs = temp / "theirs";
        ::mkdir(theirs.c_str(), 0700);
        // This must succeed: a directory still owned by us with mode 0700 would be accepted, and
        // the test would report the wrong thing.
        ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    }
    std::string error;
    EXPECT_FALSE(make_private_dir(theirs, &error));
    EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
}

TEST(RegistryRoot, UnderTheRuntimeDirectoryElseUnderTemp) {
    TempDir runtime;
    TempDir tmp;
    ::chmod(tmp.path().c_str(), 01777);  // as /tmp is
    std::string error;

    // With a usable runtime directory the temp directory plays no part, and the root's name needs
    // no user id.
    auto root = registry_root(runtime.path().c_str(), tmp.path(), &error);
    ASSERT_TRUE(root) << error;
    EXPECT_EQ(*root, runtime / "vistamere-win16");
    EXPECT_EQ(mode_of(*root), 0700u);

    // Null, empty and relative values all count as no runtime directory. The temp directory is
    // shared between users, so the name there ends in the effective user id: for uid 1000 it is
    // vistamere-win16-1000.
    for (const char* unset : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(unset ? unset : "(null)");
        root = registry_root(unset, tmp.path(), &error);
        ASSERT_TRUE(root) << error;
        EXPECT_EQ(*root, tmp / ("vistamere-win16-" + std::to_string(::geteuid())));
        EXPECT_EQ(mode_of(*root), 0700u);
    }
}

TEST(RegistryRoot, RefusesAParentOthersCanSwapEntriesIn) {
    TempDir open_dir;
    ::chmod(open_dir.path().c_str(), 0777);  // writable by all and not sticky
    std::string error;
    // A runtime directory that is set but refused ends the call with an error; the /tmp passed
    // beside it does not take its place.
    EXPECT_FALSE(registry_root(open_dir.path().c_str(), "/tmp", &error));
    EXPECT_NE(error.find("sticky"), std::string::npos) << error;
    // The fallback parent has to pass the same check, and it does so before anything is created in
    // it, as the missing directory below shows.
    EXPECT_FALSE(registry_root(nullptr, open_dir.path(), &error));
    EXPECT_FALSE(std::filesystem::exists(open_dir / ("vistamere-win16-" + std::to_string(::geteuid()))));
}

TEST(RegistryRoot, RefusesARootPlantedByAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting a directory for another user needs root";
    TempDir tmp;
    ::chmod(tmp.path().c_str(), 01777);
    // The name ends in 0 because the test gets here only with effective user id 0. It has to be
    // the exact name registry_root picks, or a new directory would be made beside it.
    const auto planted = tmp / "vistamere-win16-0";
    ::mkdir(planted.c_str(), 0700);
    ASSERT_EQ(::chown(planted.c_str(), kNobody, kNobody), 0);
    std::string error;
    EXPECT_FALSE(registry_root(nullptr, tmp.path(), &error));
    EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
}

TEST(SessionKey, NamedSessionsAndWindowsDirectories) {
    TempDir temp;
    // `sub` must exist for the spelling "win/sub/.." further down to resolve to `win`.
    std::filesystem::create_directories(temp / "win/sub");
    const std::string by_dir = session_key("", temp / "win");
    EXPECT_EQ(by_dir, "dir:" + std::filesystem::canonical(temp / "win").string());
    // The same directory however it is spelled.
    EXPECT_EQ(session_key("", temp.path() / "win/sub/.."), by_dir);
    EXPECT_EQ(session_key("", temp.path() / "win/"), by_dir);
    EXPECT_NE(session_key("", temp / "win/sub"), by_dir);
    // A name wins over the directory, and cannot pass for one.
    EXPECT_EQ(session_key("demo", temp / "win"), "name:demo");
    EXPECT_NE(session_key(by_dir, temp / "win"), by_dir);
    // A desktop, when the host names one, keeps the sessions of two displays apart.
    EXPECT_EQ(session_key("", temp / "win", "x11 :1"), session_key("", temp / "win/", "x11 :1"));
    EXPECT_NE(session_key("", temp / "win", "x11 :1"), session_key("", temp / "win", "x11 :2"));
    EXPECT_NE(session_key("", temp / "win", "x11 :1"), by_dir);
    EXPECT_NE(session_key("demo", temp / "win", "x11 :1"), session_key("demo", temp / "win"));

    const std::string name = session_dir_name(by_dir);
    // The name has a fixed length however long the key is, and only hex digits, so the slashes of
    // a "dir:" key never reach the file system. It must also be repeatable, since programs of one
    // session have to arrive at the same directory separately.
    EXPECT_EQ(name.size(), 16u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(session_dir_name(by_dir), name);
    EXPECT_NE(session_dir_name("name:demo"), name);
}

}  // namespace
}  // namespace win16::session
