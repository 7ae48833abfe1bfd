// The program run as a process on the headless host: its script, its Windows directory,
// its exit code, and the `state` lines it printed, read as JSON.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_process.h"
#include "temp_dir.h"

namespace shell_test {

// One start of vmr in its own process, its standard output read line by line.
class VmrProcess {
public:
    // `arguments` follow the executable (the built vmr unless another is named); standard
    // error goes to `error_file`.
    VmrProcess(const std::vector<std::string>& arguments, const std::filesystem::path& error_file,
               const std::filesystem::path& executable = VMR_PROGRAM);
    // Killed when it still runs as it goes.

    // The next line of output; "" when the output ended or nothing came for a long while
    // (so that a hanging program fails the test instead of hanging it).
    std::string read_line();
    std::vector<std::string> read_rest();
    // The exit code once it ended; -1 when it had to be killed or died of a signal.
    int wait_exit();
    // While it runs (for reading its /proc entry); -1 once it has been waited for.
    pid_t pid() const { return child_.pid(); }

private:
    vmr_test::ChildProcess child_;
};

// A copy of the built program in `folder` laid out as the build lays it out: the executable
// itself, lib/ with links to the built libraries (but those named in `left_out`), and an
// empty photos/. Returns the copied executable.
std::filesystem::path copy_program(const std::filesystem::path& folder, const std::vector<std::string>& left_out = {});

// A `state` line, parsed; null when the line is not one.
nlohmann::json parse_state(const std::string& line);
// The top-level window of `class_name` in a state, null when it is not listed.
nlohmann::json window_of(const nlohmann::json& state, const std::string& class_name);
// The class of the topmost visible window.
std::string top_visible_class(const nlohmann::json& state);
// The templates of the dialogs a state lists, in its order ("" for a dialog without one).
std::vector<std::string> dialog_templates(const nlohmann::json& state);
// The dialog made from `template_name`, null when it is not listed.
nlohmann::json dialog_of(const nlohmann::json& state, const std::string& template_name);

struct VmrRun {
    int exit_code = -1;
    std::vector<std::string> lines;      // standard output
    std::vector<nlohmann::json> states;  // the lines that were `state` reports
    std::string errors;                  // standard error
};

// A whole headless session: the program plays `script` with `windows_dir` as C:\WINDOWS.
class VmrSession {
public:
    VmrSession();
    VmrRun run(const std::string& script, const std::vector<std::string>& options = {});
    // Later runs start this executable in place of the built one.
    void use_executable(const std::filesystem::path& executable) { executable_ = executable; }
    std::vector<std::string> arguments(const std::string& script_name, const std::vector<std::string>& options) const;
    void write_script(const std::string& name, const std::string& text) const;
    void write_win_ini(const std::string& text) const;
    std::string win_ini() const;  // "" when there is none
    const std::filesystem::path& windows_dir() const { return windows_dir_; }
    const std::filesystem::path& work_dir() const { return work_.path(); }

private:
    vmr_test::TempDir work_{"vmr-shell"};
    std::filesystem::path windows_dir_;
    std::filesystem::path executable_ = VMR_PROGRAM;
};

}  // namespace shell_test
