// This program's side of the session: publishing its top-level windows and answering the
// requests of the other programs, on the program's own thread, whenever it looks at its queue.
//
// A program that tells another its window is there then serves that program alone until it
// has its raise, is let go, or ends, a second at most: a Win16 task ran alone until it
// yielded, so a second copy's FindWindow and BringWindowToTop saw the same first copy, never
// one that closed in between.
#include <poll.h>

#include <chrono>

#include "session/membership.h"
#include "user/window.h"
#include "win16/session.h"

namespace win16::user {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kHoldAtMost{1000};
constexpr std::chrono::milliseconds kLookAgain{10};

std::vector<session::PublishedWindow> our_windows() {
    std::vector<session::PublishedWindow> out;
    for (HWND h : z_order()) {
        const Window* w = find(h);
        if (!w || w->foreign || w->destroying || !w->window_class) continue;
        out.push_back(session::PublishedWindow{h.value, (w->style & WS_VISIBLE) != 0,
                                               w->placement == Placement::Minimized, w->window_class->name, w->title});
    }
    return out;
}

// One of our top-level windows that another program may ask about.
const Window* ours(WORD value) {
    const Window* w = find(HWND(value));
    if (!w || w->foreign || w->destroying || is_child_style(*w)) return nullptr;
    return w;
}

// Answers a find; true when the window is there.
bool answer_find(session::Membership& m, const session::Request& request) {
    const bool there = ours(request.hwnd) != nullptr;
    m.socket->answer(request, there ? "found" : "missing");
    return there;
}

// Raises and answers. The window procedures it calls may end our membership: the result
// is the membership that is left, or null.
session::Membership* answer_raise(const session::Request& request) {
    const Window* w = ours(request.hwnd);
    const bool raised = w && BringWindowToTop(w->hwnd);
    session::Membership* m = session::membership();
    if (m) m->socket->answer(request, raised ? "raised" : "unraised");
    return m;
}

// Serves `asker` alone, after telling it a window is there. Requests of others wait.
void hold_for(pid_t asker) {
    const auto deadline = Clock::now() + kHoldAtMost;
    while (Clock::now() < deadline) {
        session::Membership* m = session::membership();
        if (!m) return;
        pollfd readable{m->socket->fd(), POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(kLookAgain.count())) > 0) {
            for (session::Request& request : m->socket->take_requests()) {
                if (request.sender != asker) {
                    m->pending.push_back(std::move(request));
                    continue;
                }
                switch (request.kind) {
                    case session::RequestKind::find: answer_find(*m, request); break;
                    case session::RequestKind::raise: answer_raise(request); return;
                    case session::RequestKind::release: return;
                }
            }
        } else if (!session::is_alive(session::ProcessId{asker, 0})) {
            return;
        }
    }
}

// Window procedures may look at the queue while a request is served: that look serves nothing.
bool serving = false;

}  // namespace
}  // namespace win16::user

void win16::session::serve_requests() {
    using namespace win16::user;
    Membership* m = membership();
    if (!m || serving) return;
    serving = true;
    // We are looking at our queue: the programs that kept a window for us may go on.
    release_all(*m);
    for (Request& request : m->socket->take_requests()) m->pending.push_back(std::move(request));
    while (m && !m->pending.empty()) {
        const Request request = std::move(m->pending.front());
        m->pending.pop_front();
        switch (request.kind) {
            case RequestKind::find:
                if (answer_find(*m, request)) hold_for(request.sender);
                break;
            case RequestKind::raise: answer_raise(request); break;
            case RequestKind::release: break;  // we were not holding for it
        }
        m = membership();
    }
    if (m) publish_if_changed(*m, our_windows());
    serving = false;
}
