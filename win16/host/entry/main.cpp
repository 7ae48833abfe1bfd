// main() of every program executable: the runtime around WinMain.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/bounded_file.h"
#include "base/quoted_text.h"
#include "host/entry/loader.h"
#include "host/entry/options.h"
#include "host/entry/sdl_library.h"
#include "win16/entry.h"
#include "win16/headless.h"
#include "win16/runtime.h"
#include "win16/session.h"
#include "win16/styles.h"

namespace {

using namespace win16;

// Covers a host that cannot be created and a program image that cannot be started; bad options,
// scripts and Windows folders return headless::kExitBadScript instead.
constexpr int kExitBadStart = 1;

// The /proc/self/exe link names the running binary however it was started, so it is tried before
// argv0. A binary at /opt/a/prog gives /opt/a.
std::filesystem::path executable_dir(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        return self.parent_path();
    }
    // Reached only when the link could not be read. A relative argv0 is taken from the current
    // directory, and a failure lands in ec instead of being thrown.
    return std::filesystem::absolute(argv0, ec).parent_path();
}

// C:\VMR\ is a folder of photos, photos/ beside the executable unless --program-dir names
// another; no code is ever loaded from it. `desktop` names the display a host with real
// windows shows them on (see session::join).
void mount(const std::string& name, const entry::Options& options, const char* argv0,
           const std::filesystem::path& windows_dir, const std::string& desktop) {
    Mounts mounts;
    mounts.program_dir = options.program_dir.value_or(executable_dir(argv0) / "photos");
    mounts.windows_dir = windows_dir;
    set_mounts(mounts);
    // Programs of one session see each other's windows (a second copy finds the first).
    if (std::string why; !session::join(options.session, mounts.windows_dir, &why, desktop)) {
        // A failed join is not fatal: it is reported here, and both callers go on to run WinMain.
        std::fprintf(stderr, "%s: running alone, outside any session: %s\n", name.c_str(), why.c_str());
    }
}

// Binds the program's imports and runs WinMain on the installed host.
int run_program(const std::string& name, const entry::Options& options) {
    // Filled in by load_program and read only after that call has succeeded.
    HINSTANCE instance;
    std::string error;
    if (win16_program_image.win_main == nullptr) {
        error = "the program image has no WinMain";
    }
    // An error already set short-circuits the test, so load_program is not called for an image
    // without WinMain, and both failures share one report.
    if (!error.empty() || !load_program(win16_program_image, &instance, &error)) {
        std::fprintf(stderr, "%s: cannot start: %s\n", name.c_str(), error.c_str());
        // The caller's unique_ptr owns the host, so it must be uninstalled before that caller
        // returns and destroys it.
        host::install(nullptr);
        return kExitBadStart;
    }
    // WinMain may write into its command line, as Win16 programs could.
    std::vector<char> command_line(options.command_line.begin(), options.command_line.end());
    // WinMain takes a C string. With no arguments the vector still holds this one byte, so data()
    // points at an empty string.
    command_line.push_back('\0');
    // The second argument is hPrevInstance. It is null here even when another copy runs in the
    // same session.
    const int result = win16_program_image.win_main(instance, HINSTANCE{}, command_line.data(),
                                                    entry::show_command(options.show));
    // The host is uninstalled last, so it is still in place while the program is unloaded and the
    // session is left.
    std::fflush(stdout);
    unload_program();
    session::leave();
    host::install(nullptr);
    return result;
}

// Real windows on the desktop: the screen's own size, the real clock and real input.
int run_on_sdl(const std::string& name, const entry::Options& options, const char* argv0,
               const std::filesystem::path& windows_dir) {
    std::string error;
    // Both steps report into the same error, so the one check on host covers a library that did
    // not load and a host that was not created. Past that check sdl_host cannot be null.
    const sdl::HostEntry* sdl_host = entry::load_sdl_host(&error);
    const std::unique_ptr<host::Host> host = sdl_host ? sdl_host->create_host(name, &error) : nullptr;
    if (!host) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return kExitBadStart;
    }
    mount(name, options, argv0, windows_dir, sdl_host->desktop_name());
    const sdl::ScreenSize screen = sdl_host->screen_size();
    // --display is refused with the SDL host, so options.display still holds its defaults here;
    // only the size is replaced by the real screen's.
    display::Mode mode = options.display;
    mode.width = screen.width;
    mode.height = screen.height;
    display::configure(mode);
    host::install(host.get());
    return run_program(name, options);
}

// The script is read and parsed before mount is called, so a bad one ends the run without joining
// a session. Display, clock and host are all set before run_program loads the program.
int run_headless(const std::string& name, const entry::Options& options, const char* argv0,
                 const std::filesystem::path& windows_dir) {
    std::string script;
    // Used in messages only; the file is opened through the path as given.
    const std::string script_name = options.script ? escaped(options.script->string()) : std::string();
    if (options.script) {
        std::string why;
        const auto text = read_regular_file(*options.script, &why);
        if (!text) {
            std::fprintf(stderr, "%s: cannot read the script %s: %s\n", name.c_str(), script_name.c_str(), why.c_str());
            return headless::kExitBadScript;
        }
        script = *text;
    }
    const auto clock = options.clock == entry::ClockMode::Real ? headless::ClockKind::Real
                                                               : headless::ClockKind::Virtual;
    std::string errors;
    // Without --script the text is empty and goes through the same parser.
    const std::unique_ptr<headless::HeadlessHost> host = headless::HeadlessHost::create(script, clock, &errors);
    if (!host) {
        // The errors arrive as one string with a line for each, and every line is printed with the
        // program and script names in front.
        std::istringstream lines(errors);
        for (std::string line; std::getline(lines, line);) {
            std::fprintf(stderr, "%s: %s %s\n", name.c_str(), script_name.c_str(), line.c_str());
        }
        return headless::kExitBadScript;
    }
    mount(name, options, argv0, windows_dir, "");
    display::configure(options.display);
    // The same kind of clock as the host got above, so script and program share one notion of
    // time. The start tick is passed on only for the virtual clock.
    if (clock == headless::ClockKind::Virtual) {
        use_virtual_clock(options.start_tick);
    } else {
        use_real_clock();
    }
    host::install(host.get());
    return run_program(name, options);
}

}  // namespace

int main(int argc, char** argv) {
    const char* argv0 = argc > 0 ? argv[0] : "vmr";
    const std::string name = std::filesystem::path(argv0).filename().string();
    // With argc 0 both iterators equal argv and the list is empty; otherwise the first element,
    // the program's name, is skipped.
    const entry::OptionsResult parsed = entry::parse_options(std::vector<std::string>(argv + (argc > 0), argv + argc));
    if (!parsed.options) {
        // A bad option wins over --help: "--help --bogus" ends here with the error, not with the
        // usage text.
        std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", name.c_str(), parsed.error.c_str(),
                     name.c_str());
        return headless::kExitBadScript;
    }
    const entry::Options& options = *parsed.options;
    if (options.help) {
        std::fputs(entry::usage(name).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s %s\n", name.c_str(), VMR_VERSION);
        return 0;
    }
    std::string why;
    // Resolved after --help and --version have been answered, so those two work without a Windows
    // folder.
    const std::optional<std::filesystem::path> windows_dir = resolve_windows_dir(options.windows_dir, &why);
    if (!windows_dir) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), why.c_str());
        return headless::kExitBadScript;
    }
    // Tested before the host kind, so with --load neither run_on_sdl nor run_headless is reached.
    if (options.load) {
        return entry::run_loader(name, options, *windows_dir,
                                 win16_program_image.file_name ? win16_program_image.file_name : "");
    }
    if (options.host == entry::HostKind::Sdl) {
        return run_on_sdl(name, options, argv0, *windows_dir);
    }
    return run_headless(name, options, argv0, *windows_dir);
}
