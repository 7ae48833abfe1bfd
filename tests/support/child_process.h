// A program started by a test as a child process: its standard output read line by line, its
// standard input written to when the test talks to it, its exit code. Every wait is bounded,
// so that a hanging program fails the test instead of hanging it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vmr_test {

class ChildProcess {
public:
    enum class Input { Inherited, Pipe };

    // argv[0] is the program's path. Standard error goes to `error_file` when one is named;
    // `patience_ms` bounds each read and the wait for the exit.
    ChildProcess(std::vector<std::string> argv, const std::filesystem::path& error_file, Input input, int patience_ms);
    ~ChildProcess();  // kills it when it still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of output; at the end of the output what is left of it, then "".
    std::string read_line();
    // The lines up to the end of the output.
    std::vector<std::string> read_rest();
    void write_line(const std::string& line);
    void close_input();
    void kill_now();  // SIGKILL, reaped
    // The exit code once it ended; -1 when it had to be killed or died of a signal.
    int wait_exit();
    pid_t pid() const { return pid_; }

private:
    int patience_ms_;
    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string buffered_;
};

}  // namespace vmr_test
