#include "host/headless/runtime_desktop.h"

#include <poll.h>

#include <cstdio>
#include <cstdlib>

#include "host/headless/session_end.h"
#include "host/headless/state_report.h"
#include "win16/headless.h"
#include "win16/inspect.h"
#include "win16/runtime.h"
#include "win16/session.h"

namespace win16::headless {

namespace {

// Depth first in tab order: a control inside a group box or a dialog inside the main window.
std::optional<inspect::WindowInfo> find_control(HWND parent, int id) {
    for (const inspect::WindowInfo& child : inspect::children(parent)) {
        if (child.id == id && child.visible) {
            return child;
        }
        if (auto inner = find_control(child.hwnd, id)) {
            return inner;
        }
    }
    return std::nullopt;
}

}  // namespace

bool RuntimeDesktop::requests_waiting() {
    const int fd = session::request_fd();
    if (fd < 0) {
        return false;
    }
    pollfd requests{fd, POLLIN, 0};
    return ::poll(&requests, 1, 0) > 0 && (requests.revents & POLLIN) != 0;
}

POINT RuntimeDesktop::pointer() { return inspect::cursor().pos; }

void RuntimeDesktop::inject(const host::InputEvent& event) {
    // The activity hook sees every input on the desktop, ours included.
    report_activity();
    user::inject_input(event);
}

std::optional<RECT> RuntimeDesktop::control_rect(int id) {
    for (const inspect::WindowInfo& window : inspect::top_level_windows()) {
        if (window.active) {
            const auto control = find_control(window.hwnd, id);
            return control ? std::optional<RECT>(control->outer) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::uint32_t RuntimeDesktop::transitions_begun() { return win16::transitions_begun(); }

void RuntimeDesktop::run(const Command& command) {
    switch (command.kind) {
        case CommandKind::Activity:
            report_activity();  // input in another program: nothing reaches ours
            return;
        case CommandKind::DosBox:
            set_dos_task_active(command.on);
            user::set_dos_box_active(command.on);
            return;
        case CommandKind::Date: set_local_date(command.date); return;
        case CommandKind::Screenshot: {
            std::string error;
            if (!save_screenshot(command.text, &error)) {
                stop(command.line, error);
            }
            return;
        }
        case CommandKind::Close:
            if (!post_close()) {
                stop(command.line, "no window with a system menu to close");
            }
            return;
        case CommandKind::EndSession: send_end_session(false); return;
        case CommandKind::State:
            std::fputs((state_json() + "\n").c_str(), stdout);
            std::fflush(stdout);
            return;
        default: stop(command.line, "this command cannot run here");
    }
}

void RuntimeDesktop::end_session() { end_windows_session(); }

void RuntimeDesktop::stop(int line, const std::string& message) {
    std::fflush(stdout);
    if (line > 0) {
        std::fprintf(stderr, "headless script line %d: %s\n", line, message.c_str());
    } else {
        std::fprintf(stderr, "session stopped: %s\n", message.c_str());
    }
    std::fflush(stderr);
    // The program is stopped in the middle of its work, deep in its own call stack: its
    // windows and objects are still alive, and tearing the runtime down under it would run
    // destructors the program never asked for. The process ends as it stands, once other
    // programs of the session can no longer find its windows.
    session::leave();
    std::_Exit(kExitSessionStopped);
}

}  // namespace win16::headless
