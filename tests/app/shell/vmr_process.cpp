/*
 * Starts the built program as a child process and turns what it prints into data for the tests.
 * VmrSession keeps a work folder with a Windows directory in it; its run writes the script, starts
 * a VmrProcess on the headless host, reads all output, then collects the exit code and the error
 * text. Lines that are state reports are parsed to JSON, and the free functions look up windows
 * and dialogs in them. A test can also hold a VmrProcess itself and read it line by line while a
 * second copy runs.
 */
#include "vmr_process.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace shell_test {

namespace {

// Long enough for a slow sanitizer build, short enough to end a hung test.
constexpr int kPatienceMs = 30000;

// Binary mode keeps CR LF as written, so WIN.INI can be compared byte for byte. A missing file
// gives an empty string.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sessions live under the runtime directory. Every start in one test process shares one of
// the test's own (so that a second copy finds the first), apart from other tests and from
// whatever the machine's is.
const std::filesystem::path& runtime_dir() {
    static const vmr_test::TempDir dir{"vmr-shell"};
    return dir.path();
}

// Its command line; the start's runtime directory is the test's own.
std::vector<std::string> command_line(const std::filesystem::path& executable,
                                      const std::vector<std::string>& arguments) {
    // The variable below is set in the test process itself. This runs while the arguments of
    // child_'s constructor are evaluated, so it is in place before the child starts.
    std::vector<std::string> argv = {executable.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ::setenv("XDG_RUNTIME_DIR", runtime_dir().c_str(), 1);
    return argv;
}

}  // namespace

VmrProcess::VmrProcess(const std::vector<std::string>& arguments, const std::filesystem::path& error_file,
                       const std::filesystem::path& executable)
    : child_(command_line(executable, arguments), error_file, vmr_test::ChildProcess::Input::Inherited, kPatienceMs) {}

std::string VmrProcess::read_line() { return child_.read_line(); }

std::vector<std::string> VmrProcess::read_rest() { return child_.read_rest(); }

int VmrProcess::wait_exit() { return child_.wait_exit(); }

std::filesystem::path copy_program(const std::filesystem::path& folder, const std::vector<std::string>& left_out) {
    namespace fs = std::filesystem;
    const fs::path built = fs::path(VMR_PROGRAM).parent_path();
    fs::create_directories(folder / "lib");
    fs::create_directories(folder / "photos");
    // A copy, not a link: the executable finds its libraries from where it really lies.
    fs::copy_file(VMR_PROGRAM, folder / "vmr", fs::copy_options::overwrite_existing);
    for (const fs::directory_entry& library : fs::directory_iterator(built / "lib")) {
        const std::string name = library.path().filename().string();
        if (std::find(left_out.begin(), left_out.end(), name) == left_out.end()) {
            // Throws if the link already exists, so each copy needs a folder without links from an
            // earlier one. Names in left_out are whole file names such as "dravelt.so".
            fs::create_symlink(library.path(), folder / "lib" / name);
        }
    }
    return folder / "vmr";
}

// Gives null for a line that is not a state report and a discarded value for a report that is
// broken JSON; is_object() is false for both.
nlohmann::json parse_state(const std::string& line) {
    if (!line.starts_with("{\"tick\"")) return nullptr;
    return nlohmann::json::parse(line, nullptr, false);
}

// The first match in the report's order, or null. The state must be a JSON object, since value()
// throws on other types.
nlohmann::json window_of(const nlohmann::json& state, const std::string& class_name) {
    for (const auto& window : state.value("windows", nlohmann::json::array())) {
        if (window.value("class", "") == class_name) return window;
    }
    return nullptr;
}

// Relies on the report listing windows from the top down. Hidden windows are passed over; "" means
// that none is visible.
std::string top_visible_class(const nlohmann::json& state) {
    for (const auto& window : state.value("windows", nlohmann::json::array())) {
        if (window.value("visible", false)) return window.value("class", "");
    }
    return "";
}

std::vector<std::string> dialog_templates(const nlohmann::json& state) {
    std::vector<std::string> templates;
    for (const auto& dialog : state.value("dialogs", nlohmann::json::array())) {
        // A dialog whose template is not a string still gets an entry, so the count and order of
        // open dialogs hold.
        templates.push_back(dialog["template"].is_string() ? dialog["template"].get<std::string>() : "");
    }
    return templates;
}

nlohmann::json dialog_of(const nlohmann::json& state, const std::string& template_name) {
    for (const auto& dialog : state.value("dialogs", nlohmann::json::array())) {
        if (dialog["template"] == template_name) return dialog;
    }
    return nullptr;
}

VmrSession::VmrSession() : windows_dir_(work_.path() / "windows") { std::filesystem::create_directories(windows_dir_); }

// Only names the script; write_script must have made it before the program starts.
std::vector<std::string> VmrSession::arguments(const std::string& script_name,
                                               const std::vector<std::string>& options) const {
    std::vector<std::string> args = {"--host=headless", "--windows-dir=" + windows_dir_.string(),
                                     "--script=" + (work_.path() / script_name).string()};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

void VmrSession::write_script(const std::string& name, const std::string& text) const {
    std::ofstream(work_.path() / name, std::ios::binary) << text;
}

void VmrSession::write_win_ini(const std::string& text) const {
    std::ofstream(windows_dir_ / "WIN.INI", std::ios::binary) << text;
}

std::string VmrSession::win_ini() const { return read_text(windows_dir_ / "WIN.INI"); }

// The Windows directory stays between runs, so WIN.INI carries over. The script and error files
// are overwritten each time, so a process running alongside needs names of its own, such as
// "first.txt".
VmrRun VmrSession::run(const std::string& script, const std::vector<std::string>& options) {
    write_script("session.txt", script);
    VmrProcess process(arguments("session.txt", options), work_.path() / "errors.txt", executable_);
    VmrRun result;
    // Reading to the end comes before waiting: a child blocked on output that nobody reads would
    // not exit.
    result.lines = process.read_rest();
    result.exit_code = process.wait_exit();
    result.errors = read_text(work_.path() / "errors.txt");
    for (const std::string& line : result.lines) {
        // Other output and broken reports stay in `lines` only, so the size of `states` counts the
        // readable reports.
        if (auto state = parse_state(line); !state.is_null() && !state.is_discarded()) result.states.push_back(state);
    }
    return result;
}

}  // namespace shell_test
