// The host options that lead the command line, before the program's own arguments.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "win16/display.h"
#include "win16/types.h"

namespace win16::entry {

enum class HostKind { Headless, Sdl };
enum class ClockMode { Virtual, Real };
// How WinMain is asked to show the main window: normally, or minimised without taking the
// activation, as Windows started the programs of WIN.INI's LOAD line.
enum class ShowMode { Normal, Minimized };

struct Options {
    // Named by --host; otherwise headless when a headless option is given, else real windows.
    HostKind host = HostKind::Sdl;
    display::Mode display;
    std::optional<std::filesystem::path> windows_dir;
    std::optional<std::filesystem::path> program_dir;
    std::string session;
    DWORD start_tick = 65536;
    ClockMode clock = ClockMode::Virtual;
    std::optional<std::filesystem::path> script;
    ShowMode show = ShowMode::Normal;         // --show
    bool load = false;                        // --load: start what WIN.INI's LOAD line names, then end
    bool help = false;                        // --help, -h
    bool version = false;                     // --version, -V
    std::string command_line;                 // what WinMain receives
    std::vector<std::string> host_arguments;  // the host options as given, in their order
};

// The nCmdShow WinMain receives for a show mode.
int show_command(ShowMode mode);

struct OptionsResult {
    std::optional<Options> options;  // set when the command line was understood
    std::string error;               // otherwise, what was wrong with it
};

// Leading arguments that start with "--", and -h and -V, are host options ("--" alone ends
// them); the rest, joined by single spaces, is the program's command line. --script, --tick,
// --clock and --display are options of the headless host: they choose it, and --host=sdl
// beside one of them is an error.
[[nodiscard]] OptionsResult parse_options(const std::vector<std::string>& arguments);

std::string usage(const std::string& program_name);

}  // namespace win16::entry
