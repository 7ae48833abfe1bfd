// Dialog tests with a folder of help files of the test's own: mounted as both of the
// program's folders and named as the folder of help files, removed again after the test
// with every help window closed.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "dialog_fixture.h"
#include "help_format/help_file.h"
#include "temp_dir.h"
#include "win16/runtime.h"

namespace win16::user::testing {

class HelpFolderTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        set_mounts(Mounts{dir, dir});
        set_help_dir(dir);
    }
    void TearDown() override {
        WinHelp(HWND(), "", HELP_QUIT, 0);
        set_help_dir({});
        DialogTest::TearDown();
    }

    void write_help(const std::string& name, const help::HelpFile& file) const {
        const auto bytes = help::encode_help_file(file);
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    vmr_test::TempDir folder{"vmr-help"};
    const std::filesystem::path dir = folder.path();
};

}  // namespace win16::user::testing
