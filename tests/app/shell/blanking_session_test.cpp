// The real program on the headless host blanks by itself after the delay in WIN.INI, puts up
// its first photo over the loading picture, cycles, and wakes only through the password.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vmr_process.h"

namespace shell_test {
namespace {

using nlohmann::json;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    bool read(const std::filesystem::path& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
        image.format = PNG_FORMAT_RGB;
        rgb.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
        return true;
    }
    std::string at(int x, int y) const {
        const unsigned char* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
        return text;
    }
    bool all(const std::string& color) const {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) != color) return false;
            }
        }
        return true;
    }
};

int dialogs_of(const json& state, const std::string& template_name) {
    int n = 0;
    for (const json& dialog : state["dialogs"]) n += dialog["template"] == template_name ? 1 : 0;
    return n;
}

TEST(BlankingSessionTest, BlanksAfterTheDelayCyclesAndWakesThroughThePassword) {
    VmrSession session;
    session.write_win_ini("[Vistamere]\nBLANKER_DELAY=1\nCYCLE_DELAY=5\nDISPLAY=2003\nPASSWORD BACK=1\nPASSWORD=abc\n");
    const std::filesystem::path loading = session.work_dir() / "loading.png";
    const std::filesystem::path blanked = session.work_dir() / "blanked.png";
    const std::filesystem::path cycled = session.work_dir() / "cycled.png";
    const std::string script = "at decode screenshot " + loading.string() +
                               "\n"
                               "wait 59000\n"
                               "state\n"  // 0: not yet
                               "wait 2000\n"
                               "state\n"  // 1: blanked
                               "screenshot " +
                               blanked.string() +
                               "\n"
                               "at decode screenshot " +
                               cycled.string() +
                               "\n"
                               "wait 6000\n"
                               "key SPACE\n"
                               "state\n"  // 2: the password dialog over the photo
                               "type xyz\n"
                               "key RETURN\n"
                               "state\n"  // 3: refused: still locked
                               "wait 1500\n"
                               "key SPACE\n"
                               "type abc\n"
                               "key RETURN\n"
                               "state\n";  // 4: unlocked
    const VmrRun run = session.run(script, {"--display=640x480x24"});
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    ASSERT_EQ(run.states.size(), 5u) << run.errors;

    const json& before = run.states[0];
    EXPECT_EQ(window_of(before, "fs_class")["visible"], false) << before.dump();
    EXPECT_EQ(before["cursor"]["visible"], true);

    const json& locked = run.states[1];
    EXPECT_EQ(top_visible_class(locked), "fs_class") << locked.dump();
    EXPECT_EQ(window_of(locked, "fs_class")["active"], true);
    EXPECT_EQ(locked["focus"]["class"], "fs_class");
    EXPECT_EQ(locked["cursor"]["visible"], false);

    // The first photo decodes over the loading picture on blue, then comes in over black. The
    // sample photos are larger than this screen, so a photo covers all of it.
    Picture picture;
    ASSERT_TRUE(picture.read(loading));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.at(0, 0), "#0000ff");
    EXPECT_EQ(picture.at(639, 479), "#0000ff");
    EXPECT_NE(picture.at(320, 240), "#0000ff") << "the loading picture in the middle";
    ASSERT_TRUE(picture.read(blanked));
    EXPECT_FALSE(picture.all("#000000")) << "a photo is up";
    EXPECT_FALSE(picture.all(picture.at(320, 240)));
    // Five seconds on, the next photo of the cycle was decoded, over the first one.
    ASSERT_TRUE(picture.read(cycled)) << "no photo was decoded after the first";
    EXPECT_FALSE(picture.all("#000000"));

    const json& asking = run.states[2];
    ASSERT_EQ(dialogs_of(asking, "PASSWORD_ENTRY"), 1) << asking.dump();
    EXPECT_EQ(asking["windows"][0]["title"], "Password Entry");
    EXPECT_EQ(asking["focus"]["id"], 7000);
    EXPECT_EQ(asking["cursor"]["visible"], true);

    const json& refused = run.states[3];
    EXPECT_EQ(dialogs_of(refused, "PASSWORD_ENTRY"), 0) << refused.dump();
    EXPECT_EQ(top_visible_class(refused), "fs_class");
    EXPECT_EQ(refused["cursor"]["visible"], false);

    const json& unlocked = run.states[4];
    EXPECT_EQ(window_of(unlocked, "fs_class")["visible"], false) << unlocked.dump();
    EXPECT_EQ(window_of(unlocked, "vmr_class")["active"], true);
    EXPECT_EQ(unlocked["cursor"]["visible"], true);
}

}  // namespace
}  // namespace shell_test
