/*
 * Turns the leading command-line arguments into an Options value, and supplies the help text and
 * the show command for WinMain. parse_options walks the arguments in order and hands each
 * "--name=value" to apply_option, which checks and stores it and notes in HostChoice whatever
 * bears on the host. The host is settled only after the loop, because a headless option may stand
 * before or after --host. Errors travel back as text, and the first one ends parsing with no
 * Options returned. What is left after the options becomes the program's command line.
 */
#include "host/entry/options.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "base/quoted_text.h"
#include "win16/styles.h"

namespace win16::entry {

namespace {

// A whole decimal number in [min, max], nothing before or after it.
std::optional<std::uint64_t> parse_number(std::string_view text, std::uint64_t min, std::uint64_t max) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars accepts no leading space or plus sign, nor a minus sign for an unsigned type, and
    // reports a value beyond 64 bits in ec. It stops quietly at the first non-digit, so "16x" is
    // caught only by comparing ptr with end.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// The comma belongs to the suffix, so cutting it off leaves a plain WIDTHxHEIGHTxBITS.
constexpr std::string_view kFixedColors = ",fixed-colors";

// For "640x480x4,fixed-colors" the suffix goes first, then the separators are found at 3 and 7,
// which gives 640, 480 and 4. Any malformed part makes the whole text invalid; no default is
// filled in.
std::optional<display::Mode> parse_display(std::string_view text) {
    // A 16-colour driver whose colour table programs cannot set (it offers no SETCOLORTABLE).
    const bool fixed_colors = text.ends_with(kFixedColors);
    if (fixed_colors) text.remove_suffix(kFixedColors.size());
    const auto first = text.find('x');
    // When there is no 'x' at all, npos is carried over as it is: npos + 1 would wrap to 0 and
    // start the search again from the front.
    const auto second = first == std::string_view::npos ? first : text.find('x', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    // Big enough for any screen, small enough that a surface's size stays in an int.
    constexpr std::uint64_t kMaxSide = 16384;
    const auto width = parse_number(text.substr(0, first), 1, kMaxSide);
    const auto height = parse_number(text.substr(first + 1, second - first - 1), 1, kMaxSide);
    // A rough range only; the switch below decides which depths exist. A third separator fails
    // here too, since "4x2" is not a whole number.
    const auto bits = parse_number(text.substr(second + 1), 1, 32);
    if (!width || !height || !bits) {
        return std::nullopt;
    }
    display::Mode mode;
    mode.width = static_cast<int>(*width);
    mode.height = static_cast<int>(*height);
    switch (*bits) {
        case 4: mode.depth = display::Depth::Colors16; break;
        case 8: mode.depth = display::Depth::Colors256; break;
        case 24: mode.depth = display::Depth::TrueColor; break;
        default: return std::nullopt;
    }
    if (fixed_colors) {
        // The suffix is refused with 8 and 24 bits, not ignored, so "640x480x8,fixed-colors" is an
        // error.
        if (mode.depth != display::Depth::Colors16) return std::nullopt;
        mode.color_table = display::ColorTable::Fixed;
    }
    return mode;
}

// What the options said about the host, looked at once they are all read.
struct HostChoice {
    // Stays empty without --host, which lets parse_options tell an explicit choice from the
    // default. A repeated --host overwrites the earlier one.
    std::optional<HostKind> named;  // --host
    // Kept with its dashes, such as "--tick", because the error about a clash with --host=sdl
    // prints it.
    std::string headless_option;    // the first option only the headless host has
};

std::string option_name(std::string_view name) { return quote("--" + std::string(name)); }

// Applies one "--name=value" option; returns an error message, empty when it was fine.
std::string apply_option(std::string_view name, std::optional<std::string_view> value, Options& options,
                         HostChoice& choice) {
    auto needs_value = [&]() -> std::string {
        return "option --" + std::string(name) + " needs a value (--" + std::string(name) + "=...)";
    };
    // The options without a value are handled first, since everything past this block requires
    // one. "--help=" is refused as well: its value is empty but present.
    if (name == "help" || name == "version" || name == "load") {
        if (value) {
            return "option --" + std::string(name) + " takes no value";
        }
        (name == "help" ? options.help : name == "version" ? options.version : options.load) = true;
        return {};
    }
    // A missing value and an empty one are treated alike, so "--session=" is an error. The names
    // listed here must match the chain below: an option added only there would be called unknown
    // when its value is missing.
    if (!value || value->empty()) {
        if (name == "host" || name == "display" || name == "windows-dir" || name == "program-dir" ||
            name == "session" || name == "tick" || name == "script" || name == "clock" || name == "show") {
            return needs_value();
        }
        return "unknown option " + option_name(name);
    }
    const std::string_view v = *value;
    // These four imply the headless host. Only the first is remembered, which is enough to choose
    // the host and to name the culprit in a clash.
    if (name == "display" || name == "tick" || name == "script" || name == "clock") {
        if (choice.headless_option.empty()) choice.headless_option = "--" + std::string(name);
    }
    if (name == "host") {
        if (v == "headless") {
            choice.named = HostKind::Headless;
        } else if (v == "sdl") {
            choice.named = HostKind::Sdl;
        } else {
            return "--host must be headless or sdl, not " + quote(v);
        }
    } else if (name == "display") {
        const auto mode = parse_display(v);
        if (!mode) {
            return "--display must be WIDTHxHEIGHTxBITS with BITS 4, 8 or 24 (e.g. 640x480x4), followed by "
                   "',fixed-colors' only for BITS 4, not " +
                   quote(v);
        }
        options.display = *mode;
    } else if (name == "windows-dir") {
        options.windows_dir = std::filesystem::path(v);
    } else if (name == "program-dir") {
        options.program_dir = std::filesystem::path(v);
    } else if (name == "session") {
        options.session = std::string(v);
    } else if (name == "tick") {
        // The upper bound is the largest 32-bit value, so the cast to DWORD below loses nothing.
        const auto tick = parse_number(v, 0, 0xFFFFFFFFu);
        if (!tick) {
            return "--tick must be a whole number from 0 to 4294967295, not " + quote(v);
        }
        options.start_tick = static_cast<DWORD>(*tick);
    } else if (name == "script") {
        options.script = std::filesystem::path(v);
    } else if (name == "show") {
        if (v == "normal") {
            options.show = ShowMode::Normal;
        } else if (v == "minimized") {
            options.show = ShowMode::Minimized;
        } else {
            return "--show must be normal or minimized, not " + quote(v);
        }
    } else if (name == "clock") {
        if (v == "virtual") {
            options.clock = ClockMode::Virtual;
        } else if (v == "real") {
            options.clock = ClockMode::Real;
        } else {
            return "--clock must be virtual or real, not " + quote(v);
        }
    } else {
        return "unknown option " + option_name(name);
    }
    return {};
}

}  // namespace

OptionsResult parse_options(const std::vector<std::string>& arguments) {
    Options options;
    HostChoice choice;
    // Declared outside the loop because its final value marks where the program's own arguments
    // start.
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            // Steps over the "--" itself, so the program does not receive it.
            ++i;
            break;
        }
        // The short forms skip the end of the loop and are not added to host_arguments; main
        // answers both and ends before a program is run.
        if (argument == "-h" || argument == "-V") {
            (argument == "-h" ? options.help : options.version) = true;
            continue;
        }
        // The first argument without "--" ends the host options for good: in "photo.bmp --tick=5"
        // both words go to the program.
        if (!argument.starts_with("--")) {
            break;
        }
        const std::string_view body = argument.substr(2);
        const auto equals = body.find('=');
        // Without '=' the position is npos and substr takes the whole body. Only the first '='
        // splits, so "--script=a=b" has the value "a=b".
        const std::string_view name = body.substr(0, equals);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) {
            value = body.substr(equals + 1);
        }
        if (std::string error = apply_option(name, value, options, choice); !error.empty()) {
            return {std::nullopt, error};
        }
        // Reached only once the option has been accepted, so the list holds no rejected argument.
        options.host_arguments.emplace_back(argument);
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (choice.named == HostKind::Sdl && !choice.headless_option.empty()) {
        return {std::nullopt,
                choice.headless_option + " is an option of the headless host; it cannot go with --host=sdl"};
    }
    // An explicit --host wins. Without it, "--tick=5" alone gives the headless host, and no
    // headless option at all gives SDL.
    options.host = choice.named.value_or(choice.headless_option.empty() ? HostKind::Sdl : HostKind::Headless);
    // A bare "--" after --load is fine, since i has then already moved past the last argument.
    if (options.load && i < arguments.size()) {
        return {std::nullopt, "--load takes no program arguments, but " + quote(arguments[i]) + " follows it"};
    }
    // first marks where joining began, so a space goes between arguments but not before the first.
    // Nothing is quoted: "a b" and "c" become "a b c", and the boundaries are lost.
    for (std::size_t first = i; i < arguments.size(); ++i) {
        if (i > first) {
            options.command_line += ' ';
        }
        options.command_line += arguments[i];
    }
    return {options, {}};
}

int show_command(ShowMode mode) { return mode == ShowMode::Minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL; }

// The defaults in this text are written by hand, so a changed initialiser in Options, such as
// start_tick, must be changed here too.
std::string usage(const std::string& program_name) {
    return "usage: " + program_name +
           " [host options] [--] [program arguments]\n"
           "  --host=sdl|headless      real windows on the X display (the default), or headless;\n"
           "                           --display, --tick, --clock and --script choose headless\n"
           "  --display=WxHxB          the headless screen: size and bits per pixel 4, 8 or 24\n"
           "                           (default 1024x768x24); WxHx4,fixed-colors: a 16-colour\n"
           "                           driver without SETCOLORTABLE\n"
           "  --windows-dir=DIR        the directory seen as C:\\WINDOWS, which must exist (default:\n"
           "                           $WIN16_WINDOWS_DIR, else $XDG_CONFIG_HOME/vistamere)\n"
           "  --program-dir=DIR        the folder of photos seen as C:\\VMR (default: photos/ beside\n"
           "                           the executable); no code is ever loaded from it\n"
           "  --session=NAME           programs of one session see each other's windows\n"
           "  --show=normal|minimized  how the main window comes up (default normal)\n"
           "  --load                   start the program, minimised, when the [windows] LOAD= line\n"
           "                           of WIN.INI names it, then end\n"
           "  --tick=N                 where the headless clock starts (default 65536)\n"
           "  --clock=virtual|real     the headless host's clock (default virtual)\n"
           "  --script=FILE            the script the headless host plays\n"
           "  -h, --help               this help\n"
           "  -V, --version            the version\n";
}

}  // namespace win16::entry
