// Starts a program of the session (session_peer, or a program on the entry point) as a child
// process and talks to it over its standard input and output.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace win16::session::testing {

class PeerProcess {
public:
    // Starts session_peer and waits until its windows are in the registry.
    PeerProcess(const std::string& session, const std::filesystem::path& windows_dir, const std::string& class_name,
                const std::string& title, bool minimized = false);
    // Starts any program and waits for its first line of output; its standard error goes
    // to `error_file` when one is named.
    explicit PeerProcess(std::vector<std::string> argv, const std::filesystem::path& error_file = {});
    ~PeerProcess();  // asks it to quit, then reaps it

    // One line of its output; "" when it ended or said nothing within a generous while
    // (so that a broken peer fails the test instead of hanging it).
    std::string read_line();
    // Its z-order as it sees it: "state top=... active=... minimized=...".
    std::string state();
    void kill_now();  // SIGKILL, reaped: it leaves its registry entry behind
    int quit();       // asks it to quit; its exit status
    int wait_exit();  // its exit status once it ended by itself; -1 when it had to be killed
    pid_t pid() const { return child_.pid(); }
    const std::string& greeting() const { return greeting_; }

private:
    vmr_test::ChildProcess child_;
    std::string greeting_;  // its first line: "ready", or why it could not start
};

}  // namespace win16::session::testing
