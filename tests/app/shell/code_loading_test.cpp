// Where the program's code comes from: only its own lib/ folder. Libraries planted among the
// photos or beside the executable never load, and a headless run loads no desktop library.
#include <dlfcn.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vmr_process.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

// Plant files and the names they are planted under: what the program, its decoder and
// the loader of its modules look for.
const struct {
    const char* plant;
    const char* name;
} kPlants[] = {
    {"planted_libsodium.so", "libsodium.so.23"},
    {"planted_libjpeg.so", "libjpeg.so.62"},
    {"planted_varnoke.so", "varnoke.so"},
};

std::vector<std::string> marks_in(const fs::path& dir) {
    std::vector<std::string> marks;
    for (const fs::directory_entry& mark : fs::directory_iterator(dir)) marks.push_back(mark.path().filename());
    return marks;
}

std::string listing(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

class CodeLoadingTest : public ::testing::Test {
protected:
    void TearDown() override { ::unsetenv("VMR_PLANTED_MARKS"); }
    VmrSession session;
};

TEST_F(CodeLoadingTest, LibrariesPlantedAmongThePhotosOrBesideTheExecutableNeverLoad) {
    const fs::path folder = session.work_dir() / "program";
    const fs::path marks = session.work_dir() / "marks";
    fs::create_directories(marks);
    ::setenv("VMR_PLANTED_MARKS", marks.c_str(), 1);
    session.use_executable(copy_program(folder));
    for (const fs::path& dir : {folder, folder / "photos"}) {
        for (const auto& p : kPlants) fs::copy_file(fs::path(PLANTED_DIR) / p.plant, dir / p.name);
    }
    // Each plant marks the moment it is loaded (the real libjpeg and libsodium stand behind two
    // of them, so that a program that loaded one would go on as if nothing had happened).
    for (const auto& p : kPlants) {
        void* plant = ::dlopen((folder / p.name).c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plant, nullptr) << ::dlerror();
        ::dlclose(plant);
    }
    EXPECT_EQ(marks_in(marks).size(), std::size(kPlants)) << listing(marks_in(marks));
    fs::remove_all(marks);
    fs::create_directories(marks);

    // C:\VMR\ is photos/ beside the executable, or the executable's folder itself.
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--program-dir=" + folder.string()}}) {
        SCOPED_TRACE(options.empty() ? "photos/" : options[0]);
        const VmrRun run = session.run("state\n", options);
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        EXPECT_EQ(run.states.size(), 1u);
        EXPECT_TRUE(marks_in(marks).empty()) << "loaded:\n" << listing(marks_in(marks));
    }
}

// The SDL host is opened from lib/ alone: one planted beside the executable or among the
// photos is never taken in its place, and without lib/'s own the start stops and says why.
TEST_F(CodeLoadingTest, TheSdlHostComesFromLibOnly) {
    const fs::path folder = session.work_dir() / "program";
    const fs::path marks = session.work_dir() / "marks";
    fs::create_directories(marks);
    ::setenv("VMR_PLANTED_MARKS", marks.c_str(), 1);
    const fs::path executable = copy_program(folder, {"libwin16_sdl.so"});
    for (const fs::path& dir : {folder, folder / "photos"}) {
        fs::copy_file(fs::path(PLANTED_DIR) / "planted_varnoke.so", dir / "libwin16_sdl.so");
    }
    VmrProcess process({"--host=sdl", "--windows-dir=" + session.windows_dir().string()},
                       session.work_dir() / "errors.txt", executable);
    process.read_rest();
    EXPECT_EQ(process.wait_exit(), 1);
    std::ifstream in(session.work_dir() / "errors.txt");
    std::string errors;
    std::getline(in, errors);
    const std::string expected = "vmr: cannot load the SDL host: " +
                                 (fs::canonical(folder) / "lib" / "libwin16_sdl.so").string();
    EXPECT_TRUE(errors.starts_with(expected)) << errors;
    EXPECT_TRUE(marks_in(marks).empty()) << "loaded:\n" << listing(marks_in(marks));
}

// What a headless run has mapped once it has started (its modules bound, its windows made)
// and waits: no SDL host, no SDL, no X, Wayland or D-Bus library.
TEST_F(CodeLoadingTest, AHeadlessRunLoadsNoDesktopLibrary) {
    session.write_script("waits.txt", "state\nwait 60000\n");
    VmrProcess process(session.arguments("waits.txt", {"--clock=real"}), session.work_dir() / "errors.txt");
    const nlohmann::json state = parse_state(process.read_line());
    ASSERT_TRUE(state.is_object()) << "the program did not start";
    std::ifstream in("/proc/" + std::to_string(process.pid()) + "/maps");
    std::ostringstream maps;
    maps << in.rdbuf();
    ASSERT_NE(maps.str().find("/lib/varnoke.so"), std::string::npos) << "not the started program's map:\n"
                                                                     << maps.str();
    for (const char* library :
         {"libwin16_sdl", "varnoke_x", "libSDL2", "libX11", "libxcb", "libXi", "libXss", "libwayland", "libdbus"}) {
        EXPECT_EQ(maps.str().find(library), std::string::npos) << library << " is loaded:\n" << maps.str();
    }
}

}  // namespace
}  // namespace shell_test
