/*
 * Drives a child program over its standard input and output, one text line per command or reply.
 * Construction blocks for the child's first line, so the greeting is known before the first
 * command is sent.
 */
#include "peer_process.h"

namespace win16::session::testing {

namespace {
constexpr int kPatienceMs = 20000;
}

PeerProcess::PeerProcess(const std::string& session, const std::filesystem::path& windows_dir,
                         const std::string& class_name, const std::string& title, bool minimized)
    : PeerProcess(
          {SESSION_PEER_PATH, session, windows_dir.string(), class_name, title, minimized ? "minimized" : "normal"}) {}

PeerProcess::PeerProcess(std::vector<std::string> args, const std::filesystem::path& error_file)
    : child_(std::move(args), error_file, vmr_test::ChildProcess::Input::Pipe, kPatienceMs) {
    greeting_ = read_line();
}

PeerProcess::~PeerProcess() {
    if (child_.pid() > 0) quit();
}

std::string PeerProcess::read_line() { return child_.read_line(); }

std::string PeerProcess::state() {
    child_.write_line("state");
    return read_line();
}

void PeerProcess::kill_now() { child_.kill_now(); }

int PeerProcess::quit() {
    if (child_.pid() <= 0) return -1;
    child_.write_line("quit");
    // Closing the input backs up the command: session_peer also posts its quit message when a read
    // meets end of file.
    child_.close_input();
    return wait_exit();
}

int PeerProcess::wait_exit() { return child_.wait_exit(); }

}  // namespace win16::session::testing
