// Whole sessions: the probe program run as a process under the headless host.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run left behind, filled in by run_session. A default object has exit code -1, a value
// run_session cannot produce: its codes are 0 to 255 from a normal exit, or 128 plus a signal
// number.
struct SessionRun {
    int exit_code = -1;
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error
    // The same standard output as in `lines`, kept whole so that a test can ask for no output at
    // all and print everything when a check fails.
    std::string out;

    bool has_line(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // The output lines that start with `prefix`, in order.
    std::vector<std::string> lines_starting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            // A bare prefix test, so "key" collects keydown and keyup lines together, and "{"
            // picks out the JSON that the script's state command prints.
            if (line.starts_with(prefix)) {
                found.push_back(line);
            }
        }
        return found;
    }
};

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives a test its own directory, named after the process id and the test, so tests running in
// parallel processes do not touch each other's files. Several runs inside one test share it, and a
// later run overwrites out.txt and err.txt.
struct SessionFixture : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("vmr_session_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        // Process ids are reused, and TearDown keeps the directory of a failed test, so an old one
        // may still be here.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "windows");
        // The program joins its session under the runtime directory: one of the test's own
        // keeps it from whatever the machine's is, or from lacking one.
        std::filesystem::create_directories(dir / "runtime");
        // Owner-only access is what the XDG rules ask of a runtime directory; create_directories
        // alone would leave the mode to the umask.
        std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        if (!HasFailure()) {
            std::filesystem::remove_all(dir);
        }
    }

    // Runs `program` in the test's directory with the script (when given) and arguments.
    SessionRun run_session(const std::string& script, const std::string& arguments,
                           const char* program = PROBE_PROGRAM) {
        // The host is always named: without it a program opens real windows where a display is.
        std::string command = "cd '" + dir.string() + "' && XDG_RUNTIME_DIR='" + (dir / "runtime").string() + "' '" +
                              program + "' --windows-dir=windows";
        if (arguments.find("--host=") == std::string::npos) command += " --host=headless";
        if (!script.empty()) {
            // The temporary stream closes at the end of this statement, so the script is written
            // out before the program starts.
            std::ofstream(dir / "session.txt") << script;
            command += " --script=session.txt";
        }
        // The arguments go in unquoted and the shell splits them: "quit-after=2 exit=4" arrives as
        // two. The redirections are relative to the test's directory because of the cd in front.
        command += " " + arguments + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        SessionRun result;
        // std::system returns a wait status, not an exit code. A shell reports a child killed by
        // signal 6 as 134, and the second branch gives the same number when that signal killed the
        // shell itself.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = slurp(dir / "out.txt");
        result.errors = slurp(dir / "err.txt");
        std::istringstream lines(result.out);
        // getline drops the newline, and a final newline adds no empty last line, so tests can
        // count back from the end.
        for (std::string line; std::getline(lines, line);) {
            result.lines.push_back(line);
        }
        return result;
    }
};

TEST_F(SessionFixture, TimersFallDueAtTheirVirtualTimesDuringWaits) {
    // The clock starts at 1000 and the timer comes every 1000 ms. The first wait ends at 4500,
    // after 2000, 3000 and 4000; the second ends at exactly 5000, so a timer due at that moment
    // must still be delivered.
    const SessionRun run = run_session("wait 3500\nstate\nwait 500\n", "--tick=1000");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> expected = {"timer 2000", "timer 3000", "timer 4000", "timer 5000"};
    EXPECT_EQ(run.lines_starting("timer"), expected);
    const auto states = run.lines_starting("{");
    ASSERT_EQ(states.size(), 1u) << run.out;
    EXPECT_NE(states[0].find("\"tick\":4500"), std::string::npos) << states[0];
    // The timer due as the last wait ends comes before the session ends.
    EXPECT_EQ(run.lines[run.lines.size() - 4], "timer 5000");
}

TEST_F(SessionFixture, StateDescribesTheWindowsAndCounts) {
    const SessionRun run = run_session("state\n", "--display=800x600x8");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const auto states = run.lines_starting("{");
    ASSERT_EQ(states.size(), 1u) << run.out;
    const std::string& state = states[0];
    EXPECT_NE(state.find(R"("tick":65536,)"), std::string::npos) << state;
    // The pieces are matched as raw text, so field order counts, and the closing comma keeps a
    // height of 150 from matching 1500.
    EXPECT_NE(
        state.find(
            R"({"class":"probe_class","title":"Probe","visible":true,"minimized":false,"active":true,"x":40,"y":30,"w":200,"h":150,)"),
        std::string::npos)
        << state;
    EXPECT_NE(state.find(R"("dialogs":[])"), std::string::npos) << state;
    EXPECT_NE(state.find(R"("objects":{"dc":0,"bitmap":0,"palette":0,"brush":0,"pen":0,)"), std::string::npos) << state;
    EXPECT_EQ(state.find("colour_table"), std::string::npos) << "only a 16-colour display has one";
}

TEST_F(SessionFixture, SixteenColourDisplayReportsItsColourTable) {
    const SessionRun run = run_session("state\n", "--display=640x480x4");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const auto states = run.lines_starting("{");
    ASSERT_EQ(states.size(), 1u) << run.out;
    const auto at = states[0].find(R"("colour_table":["#000000",)");
    ASSERT_NE(at, std::string::npos) << states[0];
    // Cuts from the key to the first closing bracket, so the count of '#' covers this array alone:
    // 16 entries for 4 bits a pixel.
    const std::string table = states[0].substr(at, states[0].find(']', at) - at);
    EXPECT_EQ(std::count(table.begin(), table.end(), '#'), 16) << table;
    EXPECT_NE(table.find("#ffffff"), std::string::npos) << table;
}

TEST_F(SessionFixture, TheEndOfTheScriptEndsTheWindowsSession) {
    const SessionRun run = run_session("wait 1000\n", "exit=7");
    EXPECT_EQ(run.exit_code, 7) << run.errors;
    const std::vector<std::string> tail(run.lines.end() - 3, run.lines.end());
    const std::vector<std::string> expected = {"queryendsession", "endsession 1", "quit 7"};
    EXPECT_EQ(tail, expected);
}

TEST_F(SessionFixture, WhenTheProgramEndsFirstTheRestOfTheScriptIsNotRun) {
    // Two timers come, then the program quits by itself: the long wait is cut short, state never
    // runs and no end-of-session query is sent.
    const SessionRun run = run_session("wait 10000\nstate\n", "quit-after=2 exit=4");
    EXPECT_EQ(run.exit_code, 4) << run.errors;
    EXPECT_EQ(run.lines_starting("timer").size(), 2u);
    EXPECT_TRUE(run.lines_starting("{").empty());
    EXPECT_FALSE(run.has_line("queryendsession"));
}

TEST_F(SessionFixture, KeysAndClicksReachTheWindow) {
    // The client area starts below the caption; (100, 100) lies inside it.
    const SessionRun run = run_session("key A\ntype b!\nclick 100 100\n", "");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const std::vector<std::string> keys = run.lines_starting("key");
    // These are virtual key codes: 65 is A, 66 is B, 16 is Shift and 49 is the 1 key, which gives
    // '!' with Shift held. "key A" presses the key without Shift, so its character is 97, a small
    // a.
    const std::vector<std::string> expected_keys = {"keydown 65", "keyup 65",   "keydown 66", "keyup 66",
                                                    "keydown 16", "keydown 49", "keyup 49",   "keyup 16"};
    EXPECT_EQ(keys, expected_keys);
    const std::vector<std::string> chars = {"char 97", "char 98", "char 33"};
    EXPECT_EQ(run.lines_starting("char"), chars);
    ASSERT_EQ(run.lines_starting("lbuttondown").size(), 1u);
    ASSERT_EQ(run.lines_starting("lbuttonup").size(), 1u);
}

TEST_F(SessionFixture, CloseGoesThroughTheSystemMenusCommand) {
    const SessionRun run = run_session("close\nstate\n", "exit=3");
    EXPECT_EQ(run.exit_code, 3) << run.errors;
    EXPECT_TRUE(run.has_line("close"));
    EXPECT_TRUE(run.lines_starting("{").empty()) << "the program ended before the next command";
    EXPECT_FALSE(run.has_line("queryendsession"));
}

TEST_F(SessionFixture, EndsessionSendsWParamZero) {
    const SessionRun run = run_session("endsession\n", "");
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    // The ordinary end of a script sends 1 after a query; this command sends 0 with no query
    // before it.
    EXPECT_TRUE(run.has_line("endsession 0"));
    EXPECT_FALSE(run.has_line("queryendsession"));
}

TEST_F(SessionFixture, StateListsDialogsWithTheirControls) {
    const SessionRun run = run_session("state\nclick-control 104\nspin 105 down\nspin 105 up\n", "dialog");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    const auto states = run.lines_starting("{");
    ASSERT_EQ(states.size(), 1u) << run.out;
    const std::string& state = states[0];
    EXPECT_NE(state.find(R"("dialogs":[{"template":"PROBE_BOX","caption":"","modal":false,"controls":[)"),
              std::string::npos)
        << state;
    // This check box and the push button with id 104 share the class button; `checked` tells them
    // apart, true here and null there.
    EXPECT_NE(state.find(R"({"id":101,"class":"button","text":"&Check","checked":true,"enabled":true,"visible":true})"),
              std::string::npos)
        << state;
    // What the screen shows of a password, never the password.
    EXPECT_NE(state.find(R"({"id":102,"class":"edit","text":"******","checked":null,)"), std::string::npos) << state;
    EXPECT_EQ(state.find("secret"), std::string::npos) << state;
    EXPECT_NE(state.find(R"("items":["ONE.IMJ","TWO.IMJ"],"selection":1})"), std::string::npos) << state;
    EXPECT_NE(state.find(R"({"id":104,"class":"button","text":"&Go","checked":null,)"), std::string::npos) << state;
    EXPECT_TRUE(run.has_line("go")) << "click-control presses the push button";
    // A spin presses the arrow at the lower or upper end of the scroll bar.
    const std::vector<std::string> spins = {"spin down", "spin up"};
    EXPECT_EQ(run.lines_starting("spin"), spins);
}

// Reads an RGB PNG back; empty when it is not one.
std::vector<unsigned char> read_png(const std::filesystem::path& path, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<unsigned char> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return pixels;
    }
    // Must be set before PNG_IMAGE_SIZE, which depends on it: libpng converts to three 8-bit
    // channels, so 640 by 480 needs 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        pixels.clear();
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

TEST_F(SessionFixture, ScreenshotsShowTheWindowsOnTheScreen) {
    const SessionRun run = run_session("screenshot shot.png\n", "--display=640x480x24");
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    int width = 0;
    int height = 0;
    const auto pixels = read_png(dir / "shot.png", &width, &height);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    auto pixel = [&](int x, int y) {
        // Rows are packed without padding: (140, 150) starts at byte (150 * 640 + 140) * 3 =
        // 288420.
        const std::size_t at = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3;
        return std::vector<unsigned char>(pixels.begin() + static_cast<long>(at),
                                          pixels.begin() + static_cast<long>(at) + 3);
    };
    // The probe's window stands at (40, 30) and measures 200 by 150, so this point lies inside it
    // and (400, 300) well outside.
    EXPECT_EQ(pixel(140, 150), (std::vector<unsigned char>{255, 0, 0})) << "the painted client area";
    EXPECT_NE(pixel(400, 300), (std::vector<unsigned char>{255, 0, 0})) << "the desktop beside the window";
}

TEST_F(SessionFixture, ABadScriptIsRefusedBeforeAnythingRuns) {
    const SessionRun run = run_session("state\nwait soon\nstate\nfly 3\n", "");
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.empty()) << "nothing may run: " << run.out;
    EXPECT_NE(run.errors.find("session.txt line 2: 'wait': MS must be"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("session.txt line 4: unknown command 'fly'"), std::string::npos) << run.errors;
}

TEST_F(SessionFixture, BadHostOptionsExitWithTwo) {
    // The script parameter is empty, so run_session adds no --script of its own beside the absent
    // one.
    for (const char* arguments : {"--display=640x480x16", "--tick=later", "--script=absent.txt"}) {
        const SessionRun run = run_session("", arguments);
        EXPECT_EQ(run.exit_code, 2) << arguments;
        EXPECT_FALSE(run.errors.empty()) << arguments;
        EXPECT_FALSE(run.has_line("start")) << arguments;
    }
}

TEST_F(SessionFixture, TheSdlHostWithoutADisplayStopsTheStartWithAMessage) {
    // The program inherits this process's environment through std::system, so the variables are
    // cleared here.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");  // a video driver named outside would count as a display
    const SessionRun run = run_session("", "--host=sdl");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
    EXPECT_FALSE(run.has_line("start"));
}

TEST_F(SessionFixture, AProgramThatWillNotEndIsStoppedWithAMessage) {
    const SessionRun stubborn = run_session("wait 1000\n", "stubborn");
    EXPECT_EQ(stubborn.exit_code, 3);
    EXPECT_NE(stubborn.errors.find("did not end within 60 s"), std::string::npos) << stubborn.errors;
    // One timer falls in the script's second and 60 in the minute of grace: 1 + 60 = 61.
    EXPECT_EQ(stubborn.lines_starting("timer").size(), 61u) << "one more minute of ticks after the session ended";

    const SessionRun idle = run_session("wait 1000\n", "idle-stubborn");
    EXPECT_EQ(idle.exit_code, 3);
    EXPECT_NE(idle.errors.find("waits for input that will never come"), std::string::npos) << idle.errors;
}

TEST_F(SessionFixture, AMissingImportStopsTheStartWithItsName) {
    const SessionRun run = run_session("", "", MISSING_IMPORT_PROGRAM);
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.errors.find("NOSUCHMOD"), std::string::npos) << run.errors;
}

}  // namespace
