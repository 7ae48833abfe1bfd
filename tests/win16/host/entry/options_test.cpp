#include <gtest/gtest.h>

#include "host/entry/options.h"

namespace win16::entry {
namespace {

TEST(HostOptions, DefaultsWithoutOptions) {
    const auto result = parse_options({});
    ASSERT_TRUE(result.options) << result.error;
    const Options& o = *result.options;
    EXPECT_EQ(o.host, HostKind::Headless);
    EXPECT_EQ(o.display.width, 1024);
    EXPECT_EQ(o.display.height, 768);
    EXPECT_EQ(o.display.depth, display::Depth::TrueColor);
    EXPECT_EQ(o.start_tick, 65536u);
    EXPECT_EQ(o.clock, ClockMode::Virtual);
    EXPECT_FALSE(o.windows_dir);
    EXPECT_FALSE(o.program_dir);
    EXPECT_FALSE(o.script);
    EXPECT_EQ(o.command_line, "");
}

TEST(HostOptions, EveryOptionThenTheProgramsCommandLine) {
    const auto result = parse_options({"--host=sdl", "--display=640x480x4", "--windows-dir=/tmp/w",
                                       "--program-dir=/tmp/p", "--session=desk", "--tick=4294967000",
                                       "--clock=real", "--script=run.txt", "/s", "--display=1x1x8", "last"});
    ASSERT_TRUE(result.options) << result.error;
    const Options& o = *result.options;
    EXPECT_EQ(o.host, HostKind::Sdl);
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
    EXPECT_EQ(result.options->command_line, "--tick=5");
}

TEST(HostOptions, SixteenColourDisplayMayHaveAFixedColourTable) {
    const auto plain = parse_options({"--display=640x480x4"});
    ASSERT_TRUE(plain.options) << plain.error;
    EXPECT_EQ(plain.options->display.color_table, display::ColorTable::Settable);
    const auto fixed = parse_options({"--display=640x480x4,fixed-colors"});
    ASSERT_TRUE(fixed.options) << fixed.error;
    EXPECT_EQ(fixed.options->display.width, 640);
    EXPECT_EQ(fixed.options->display.height, 480);
    EXPECT_EQ(fixed.options->display.depth, display::Depth::Colors16);
    EXPECT_EQ(fixed.options->display.color_table, display::ColorTable::Fixed);
}

TEST(HostOptions, BadOptionsAreNamedInTheError) {
    struct Case {
        const char* argument;
        const char* expected_in_error;
    };
    const Case cases[] = {
        {"--display=640x480x16", "--display"}, {"--display=640x480", "--display"},
        {"--display=0x480x8", "--display"},    {"--display=640x480x4x1", "--display"},
        {"--display=axbxc", "--display"},      {"--tick=-1", "--tick"},
        {"--display=640x480x8,fixed-colors", "fixed-colors"},
        {"--display=640x480x4,fixed", "--display"},
        {"--display=640x480x4fixed-colors", "--display"},
        {"--tick=4294967296", "--tick"},       {"--tick=12ms", "--tick"},
        {"--tick=", "--tick"},                 {"--host=x11", "--host"},
        {"--clock=fast", "--clock"},           {"--script", "--script"},
        {"--bogus=1", "--bogus"},              {"--help=yes", "--help"},
    };
    for (const Case& c : cases) {
        const auto result = parse_options({c.argument, "/s"});
        EXPECT_FALSE(result.options) << c.argument;
        EXPECT_NE(result.error.find(c.expected_in_error), std::string::npos) << c.argument << ": " << result.error;
    }
}

}  // namespace
}  // namespace win16::entry
