// Programs of one win16 session see each other's top-level windows: FindWindow finds them
// and BringWindowToTop raises them in their own process. The entry point joins a session
// at start; hosts wake for the requests other programs send.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace win16::session {

// Joins the session `name`, or, when it is empty, the one of `windows_dir` (each Windows
// directory is a session of its own). A host that shows real windows names the `desktop`
// they appear on, which keeps the programs of two graphical sessions of one user apart.
// On failure the program runs alone: FindWindow sees only its own windows, and `error`
// says why.
[[nodiscard]] bool join(std::string_view name, const std::filesystem::path& windows_dir, std::string* error,
                        std::string_view desktop = {});
// Withdraws this program's windows from the session. Also done at exit.
void leave();
bool joined();

// Readable while requests from other programs wait; -1 when not joined. Hosts include it
// in their waits and return from them when it becomes readable.
int request_fd();
// Handles the requests that have arrived and publishes this program's top-level windows
// when they changed. It waits only after telling another program that a window is there,
// serving that program alone until it raises the window or lets go (a second at most).
// The window manager calls it each time it looks at its queue; it sends window messages,
// so it runs on the program's thread only.
void serve_requests();

}  // namespace win16::session
