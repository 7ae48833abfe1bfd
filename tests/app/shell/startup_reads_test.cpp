// A start-up reads WIN.INI once and each folder once, however many settings it reads.
#include <gtest/gtest.h>

#include "../../win16/kernel/settled_file.h"
#include "kernel/host_listings.h"
#include "kernel/profile_testing.h"
#include "program_fixture.h"

namespace shell_test {
namespace {

using win16::kernel::testing::host_directory_reads;
using win16::kernel::testing::profile_file_reads;
using win16::kernel::testing::wait_until_settled;

class StartUpReads : public ProgramTest {};

TEST_F(StartUpReads, ReadWinIniOnceAndEachFolderOnce) {
    write_win_ini("[Vistamere]\r\nBLANKER_DELAY=5\r\nINDEX=2\r\n[windows]\r\nLOAD=\r\n");
    for (const auto& path : {root / "windows" / "WIN.INI", root / "windows", std::filesystem::path(VMR_PHOTOS_DIR)}) {
        wait_until_settled(path);
    }
    const std::uint64_t file_reads = profile_file_reads();
    const std::uint64_t directory_reads = host_directory_reads();
    int settings_read = 0;
    then([&] { settings_read = app.blanker_delay == 5 && app.photo_index == 2 ? 1 : 0; });
    EXPECT_EQ(run_program(), 0);
    EXPECT_EQ(settings_read, 1);
    EXPECT_EQ(profile_file_reads() - file_reads, 1u);
    // The Windows directory, for WIN.INI, and the photos folder, for the catalogue.
    EXPECT_EQ(host_directory_reads() - directory_reads, 2u);
}

}  // namespace
}  // namespace shell_test
