/*
 * Checks how a command line is divided between the host and the program, and which settings come
 * out of it. Each test hands a list of arguments straight to parse_options, without starting a
 * process, and looks at the result: options on success, or no options and a message in error.
 * Order matters throughout, because host options are read from the front and the first other
 * argument, or a double dash, gives the rest to the program. Settings can also depend on each
 * other, as when an option that only the headless host has selects that host.
 */
#include <gtest/gtest.h>

#include "host/entry/options.h"
#include "win16/styles.h"

namespace win16::entry {
namespace {

// Pins the defaults that other tests lean on: a start tick still at 65536, for example, is how the
// next but one shows that an option was not taken.
TEST(HostOptions, DefaultsWithoutOptions) {
    const auto result = parse_options({});
    // The test has to stop here on failure, because the next line dereferences options, which is
    // then empty.
    ASSERT_TRUE(result.options) << result.error;
    const Options& o = *result.options;
    EXPECT_EQ(o.host, HostKind::Sdl) << "real windows unless something asks for headless";
    EXPECT_EQ(o.display.width, 1024);
    EXPECT_EQ(o.display.height, 768);
    EXPECT_EQ(o.display.depth, display::Depth::TrueColor);
    EXPECT_EQ(o.start_tick, 65536u);
    EXPECT_EQ(o.clock, ClockMode::Virtual);
    EXPECT_FALSE(o.windows_dir);
    EXPECT_FALSE(o.program_dir);
    EXPECT_FALSE(o.script);
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
    EXPECT_EQ(o.command_line, "");
}

TEST(HostOptions, EveryOptionThenTheProgramsCommandLine) {
    // The tick is 296 below the end of the 32-bit range, too large for a signed 32-bit number. The
    // second --display is well formed but comes after "/s", so a width still at 640 shows that it
    // was not read as a host option.
    const auto result = parse_options({"--host=headless", "--display=640x480x4", "--windows-dir=/tmp/w",
                                       "--program-dir=/tmp/p", "--session=desk", "--tick=4294967000", "--clock=real",
                                       "--script=run.txt", "/s", "--display=1x1x8", "last"});
    ASSERT_TRUE(result.options) << result.error;
    const Options& o = *result.options;
    EXPECT_EQ(o.host, HostKind::Headless);
    EXPECT_EQ(o.display.width, 640);
    EXPECT_EQ(o.display.height, 480);
    EXPECT_EQ(o.display.depth, display::Depth::Colors16);
    EXPECT_EQ(o.windows_dir, std::filesystem::path("/tmp/w"));
    EXPECT_EQ(o.program_dir, std::filesystem::path("/tmp/p"));
    EXPECT_EQ(o.session, "desk");
    EXPECT_EQ(o.start_tick, 4294967000u);
    EXPECT_EQ(o.clock, ClockMode::Real);
    EXPECT_EQ(o.script, std::filesystem::path("run.txt"));
    // Host options end at the first argument that is not one; the rest is the program's.
    EXPECT_EQ(o.command_line, "/s --display=1x1x8 last");
}

TEST(HostOptions, DoubleDashHandsTheRestToTheProgram) {
    const auto result = parse_options({"--display=800x600x8", "--", "--tick=5"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->display.depth, display::Depth::Colors256);
    EXPECT_EQ(result.options->start_tick, 65536u);
    // The double dash itself is dropped; only what follows it reaches the program.
    EXPECT_EQ(result.options->command_line, "--tick=5");
}

TEST(HostOptions, SixteenColourDisplayMayHaveAFixedColourTable) {
    const auto plain = parse_options({"--display=640x480x4"});
    ASSERT_TRUE(plain.options) << plain.error;
    EXPECT_EQ(plain.options->display.color_table, display::ColorTable::Settable);
    // The suffix after the comma changes the colour table alone; size and depth are read as in the
    // plain form. It is accepted with depth 4, while a case further down has it refused with depth
    // 8.
    const auto fixed = parse_options({"--display=640x480x4,fixed-colors"});
    ASSERT_TRUE(fixed.options) << fixed.error;
    EXPECT_EQ(fixed.options->display.width, 640);
    EXPECT_EQ(fixed.options->display.height, 480);
    EXPECT_EQ(fixed.options->display.depth, display::Depth::Colors16);
    EXPECT_EQ(fixed.options->display.color_table, display::ColorTable::Fixed);
}

// The options only the headless host has choose it; the others leave real windows.
TEST(HostOptions, HeadlessOptionsChooseTheHeadlessHost) {
    struct Case {
        std::vector<std::string> arguments;
        HostKind host;
    };
    // The directories and the session belong to both hosts, so even all three together leave the
    // default in place. An option behind the double dash has no say in the choice.
    const Case cases[] = {
        {{"--script=s.txt"}, HostKind::Headless},
        {{"--tick=5"}, HostKind::Headless},
        {{"--clock=real"}, HostKind::Headless},
        {{"--display=640x480x4"}, HostKind::Headless},
        {{"--windows-dir=/tmp/w", "--program-dir=/tmp/p", "--session=s"}, HostKind::Sdl},
        {{"--host=headless"}, HostKind::Headless},
        {{"--host=headless", "--script=s.txt"}, HostKind::Headless},
        {{"--host=sdl", "--session=s"}, HostKind::Sdl},
        {{"--", "--script=s.txt"}, HostKind::Sdl},  // the program's argument, not an option
    };
    for (const Case& c : cases) {
        const auto result = parse_options(c.arguments);
        ASSERT_TRUE(result.options) << c.arguments.front() << ": " << result.error;
        EXPECT_EQ(result.options->host, c.host) << c.arguments.front();
    }
    // The same four options contradict an explicit --host=sdl. The parse fails instead of letting
    // one side win, and the message names the host option that was in the way.
    for (const char* headless : {"--script=s.txt", "--tick=5", "--clock=real", "--display=640x480x4"}) {
        const auto result = parse_options({"--host=sdl", headless});
        EXPECT_FALSE(result.options) << headless;
        EXPECT_NE(result.error.find("--host=sdl"), std::string::npos) << result.error;
    }
}

// Help and version only set a flag and do not end the parse: after "-V" the "/s" still becomes the
// command line. The short forms follow the same rule of position as the long ones, so "-h" after
// "/s" belongs to the program.
TEST(HostOptions, HelpAndVersionHaveShortForms) {
    struct Case {
        std::vector<std::string> arguments;
        bool help;
        bool version;
        const char* command_line;
    };
    const Case cases[] = {
        {{"-h"}, true, false, ""},
        {{"--help"}, true, false, ""},
        {{"-V"}, false, true, ""},
        {{"--version"}, false, true, ""},
        {{"--windows-dir=/tmp/w", "-V", "/s"}, false, true, "/s"},
        {{"/s", "-h"}, false, false, "/s -h"},  // after the host options, the program's own
        {{"--", "-V"}, false, false, "-V"},
    };
    for (const Case& c : cases) {
        const auto result = parse_options(c.arguments);
        ASSERT_TRUE(result.options) << c.arguments.front() << ": " << result.error;
        EXPECT_EQ(result.options->help, c.help) << c.arguments.front();
        EXPECT_EQ(result.options->version, c.version) << c.arguments.front();
        EXPECT_EQ(result.options->command_line, c.command_line) << c.arguments.front();
    }
    EXPECT_NE(usage("vmr").find("-V, --version"), std::string::npos);
}

// A bad value is shown as written but cut short, and with its control bytes made visible.
TEST(HostOptions, BadValuesAreQuotedShortAndHarmless) {
    // 300 letters and the four characters of the escape sequence make 304. Only the first 80 are
    // quoted, so the sequence itself falls beyond the cut here.
    const auto result = parse_options({"--host=" + std::string(300, 'x') + "\x1b[2J"});
    ASSERT_FALSE(result.options);
    EXPECT_NE(result.error.find("'" + std::string(80, 'x') + "'... (304 characters in all)"), std::string::npos)
        << result.error;
    // Here the escape byte lies within the first 80 characters, so it has to appear spelled out as
    // \x1B. A raw one in the message would be acted on by the terminal that shows it.
    const auto control = parse_options({"--clock=re\x1b[31mal"});
    ASSERT_FALSE(control.options);
    EXPECT_NE(control.error.find("'re\\x1B[31mal'"), std::string::npos) << control.error;
    EXPECT_EQ(control.error.find('\x1b'), std::string::npos);
    // A character of several bytes counts once and is never cut in two.
    std::string accents;
    // Each of these characters takes two bytes in UTF-8: 100 characters are 200 bytes, and the 80
    // that are quoted are 160 bytes. Counting bytes instead would give 200 in the message and stop
    // after 40 characters.
    for (int i = 0; i < 100; ++i) accents += "\xc3\xa9";
    const auto wide = parse_options({"--clock=" + accents});
    ASSERT_FALSE(wide.options);
    EXPECT_NE(wide.error.find("'" + accents.substr(0, 160) + "'... (100 characters in all)"), std::string::npos)
        << wide.error;
}

// The show command WinMain receives, and the loader, which keeps the host options as given
// so that it can pass them on to the program it starts.
TEST(HostOptions, ShowAndLoad) {
    const auto plain = parse_options({});
    ASSERT_TRUE(plain.options) << plain.error;
    EXPECT_EQ(show_command(plain.options->show), SW_SHOWNORMAL);
    EXPECT_FALSE(plain.options->load);

    const auto minimized = parse_options({"--show=minimized"});
    ASSERT_TRUE(minimized.options) << minimized.error;
    EXPECT_EQ(show_command(minimized.options->show), SW_SHOWMINNOACTIVE) << "minimised, not active";
    // Repeating an option is not an error; the later value replaces the earlier one.
    const auto normal = parse_options({"--show=minimized", "--show=normal"});
    ASSERT_TRUE(normal.options) << normal.error;
    EXPECT_EQ(show_command(normal.options->show), SW_SHOWNORMAL) << "the last one counts";

    // The double dash makes "--tick=1" a program argument, which --load refuses, quoting it in the
    // message. The "-h" earlier on the line does not turn this into a success.
    const auto load = parse_options({"--windows-dir=w", "-h", "--load", "--", "--tick=1"});
    EXPECT_FALSE(load.options) << "nothing may follow --load";
    EXPECT_NE(load.error.find("--load takes no program arguments, but '--tick=1'"), std::string::npos) << load.error;

    // A double dash with nothing behind it is accepted, since no program argument results. It is
    // left out of host_arguments, while --load itself is kept, in its place among the others. Host
    // options may still follow --load.
    const auto loader = parse_options({"--windows-dir=w", "--load", "--host=headless", "--"});
    ASSERT_TRUE(loader.options) << loader.error;
    EXPECT_TRUE(loader.options->load);
    EXPECT_EQ(loader.options->host_arguments,
              (std::vector<std::string>{"--windows-dir=w", "--load", "--host=headless"}));
}

// Each case fails for a reason of its own, and the message must name the option at fault, so that
// it can be found on a longer command line.
TEST(HostOptions, BadOptionsAreNamedInTheError) {
    struct Case {
        const char* argument;
        const char* expected_in_error;
    };
    // The cases cover malformed values as well as well-formed ones out of range: 4294967296 is one
    // more than 32 bits can hold, and a width of 0 is refused. Options that need a value fail
    // without one, and those that take none, such as --help and --load, fail when given one.
    const Case cases[] = {
        {"--display=640x480x16", "--display"},
        {"--display=640x480", "--display"},
        {"--display=0x480x8", "--display"},
        {"--display=640x480x4x1", "--display"},
        {"--display=axbxc", "--display"},
        {"--tick=-1", "--tick"},
        {"--display=640x480x8,fixed-colors", "fixed-colors"},
        {"--display=640x480x4,fixed", "--display"},
        {"--display=640x480x4fixed-colors", "--display"},
        {"--tick=4294967296", "--tick"},
        {"--tick=12ms", "--tick"},
        {"--tick=", "--tick"},
        {"--host=x11", "--host"},
        {"--clock=fast", "--clock"},
        {"--script", "--script"},
        {"--bogus=1", "--bogus"},
        {"--help=yes", "--help"},
        {"--version=2", "--version"},
        {"--show=hidden", "--show"},
        {"--show", "--show"},
        {"--load=yes", "--load"},
    };
    for (const Case& c : cases) {
        // The "/s" behind each option gives a bare --script or --show something it could wrongly
        // take as its value; the value must come after an equals sign, so these still fail.
        const auto result = parse_options({c.argument, "/s"});
        EXPECT_FALSE(result.options) << c.argument;
        EXPECT_NE(result.error.find(c.expected_in_error), std::string::npos) << c.argument << ": " << result.error;
    }
}

}  // namespace
}  // namespace win16::entry
