// A headless script reaches a chosen transition with `at transition N`: its
// screenshot shows the frame reached, and `state` lists the transitions drawn.
#include <png.h>
#include <stdlib.h>

#include <filesystem>

#include "host/headless/state_report.h"
#include "temp_dir.h"
#include "transition_fixture.h"
#include "win16/headless.h"

namespace dravelt_test {
namespace {

// Passes every call on to the session's host, and lets the test look after each poll.
class WatchingHost final : public win16::host::Host {
public:
    explicit WatchingHost(win16::host::Host& inner) : inner_(inner) {}
    void wait(std::optional<DWORD> deadline) override { inner_.wait(deadline); }
    void poll(win16::host::PollPoint point) override {
        // The session's host goes first, so a script command due at this poll has taken effect
        // before the test looks.
        inner_.poll(point);
        if (after_poll) after_poll();
    }
    void sleep(DWORD ms) override { inner_.sleep(ms); }
    void present() override { inner_.present(); }

    // Called after each poll, whatever its point; may be empty.
    std::function<void()> after_poll;

private:
    win16::host::Host& inner_;
};

// Gives the pixels row by row from the top, as screen() does, or none on a failure; an empty
// picture then fails the comparison with a captured screen.
Picture read_png(const std::filesystem::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE depends on the format, so the format is set first: three bytes a pixel, 64 *
    // 48 * 3 = 9216 for a whole screen.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    Picture pixels;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    return pixels;
}

TEST_F(TransitionTest, AScriptReachesTheNthTransitionAndStateListsTheTransitions) {
    const vmr_test::TempDir scratch{"dravelt-script"};
    const std::filesystem::path& dir = scratch.path();
    const std::string script = "at transition 2 screenshot " + (dir / "mid.png").string() +
                               "\n"
                               "at transition 2 state\n"
                               "at transition 3 key A\n"
                               "wait 10\n";
    std::string errors;
    const auto session = win16::headless::HeadlessHost::create(script, win16::headless::ClockKind::Virtual, &errors);
    ASSERT_TRUE(session) << errors;
    WatchingHost watching(*session);
    win16::host::install(&watching);
    watching.wait(GetTickCount() + 10);  // the script arms its commands and waits

    const Placement at{0, 0, kPictureWidth, kPictureHeight, 0, 0, SRCCOPY};
    transition(Row{7, 2, 0, 10}, at);
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusDrawn);

    Placement inverting = at;
    // The first transition left the same picture here, so copying it again would change nothing;
    // inverting turns it black, and partly drawn frames differ from both ends.
    inverting.rop = SRCINVERT;
    const Picture start = screen();
    Picture reached;
    watching.after_poll = [&] {
        // Kept from the first poll only; later polls find it filled.
        if (reached.empty()) reached = screen();
    };
    // The state command prints while the second transition runs, so its output is caught around
    // that call alone.
    testing::internal::CaptureStdout();
    transition(Row{1, 2, 0, 5}, inverting);
    const std::string printed = testing::internal::GetCapturedStdout();
    const Picture end = screen();
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusDrawn);
    EXPECT_FALSE(reached == start);
    EXPECT_FALSE(reached == end);
    EXPECT_TRUE(read_png(dir / "mid.png") == reached) << "the screenshot shows the first frame";
    // The closing bracket pins these two as the last entries, whatever stands before them; the
    // second is listed while it is still under way.
    EXPECT_NE(printed.find(R"({"id":7,"stopped":false},{"id":1,"stopped":false}])"), std::string::npos) << printed;

    transition(Row{9, 24, 0, 50}, at);
    EXPECT_EQ(dravelt_last_status(), kDraveltStatusStopped) << "the script's key stopped the third";
    const std::string state = win16::headless::state_json();
    EXPECT_NE(state.find(R"({"id":7,"stopped":false},{"id":1,"stopped":false},{"id":9,"stopped":true}])"),
              std::string::npos)
        << state;

    // The installed host is a local about to be destroyed, so the fixture's own goes back before
    // TearDown runs.
    win16::host::install(&host);
}

}  // namespace
}  // namespace dravelt_test
