#include "user/foreign_windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "session/membership.h"
#include "user/window.h"
#include "win16/session.h"

namespace win16::user {

namespace {

struct StandIn {
    session::ProcessId process;
    WORD remote = 0;  // its handle in its own program
    const Window* record = nullptr;
};

// Stand-ins by their local handle.
std::map<WORD, StandIn>& stand_ins() {
    static std::map<WORD, StandIn> table;
    return table;
}

// The record may have gone with a reset of the window manager (and its handle been reused).
StandIn* stand_in_of(HWND hwnd) {
    auto it = stand_ins().find(hwnd.value);
    if (it == stand_ins().end()) return nullptr;
    const Window* w = find(hwnd);
    if (w && w == it->second.record && w->foreign) return &it->second;
    stand_ins().erase(it);
    return nullptr;
}

bool listed(const std::vector<session::ProcessEntry>& entries, const StandIn& s) {
    for (const auto& e : entries) {
        if (!(e.process == s.process)) continue;
        for (const auto& w : e.windows) {
            if (w.hwnd == s.remote) return true;
        }
    }
    return false;
}

// Stand-ins of windows that are gone from the registry go too.
void forget_missing(const std::vector<session::ProcessEntry>& entries) {
    for (auto it = stand_ins().begin(); it != stand_ins().end();) {
        HWND local(it->first);
        const Window* w = find(local);
        bool ours = w && w == it->second.record && w->foreign;
        if (ours && listed(entries, it->second)) {
            ++it;
            continue;
        }
        if (ours) delete_record(local);
        it = stand_ins().erase(it);
    }
}

HWND stand_in_for(const session::ProcessEntry& entry, const session::PublishedWindow& published) {
    Window* w = nullptr;
    for (auto& [local, s] : stand_ins()) {
        if (s.process == entry.process && s.remote == published.hwnd) w = find(HWND(local));
    }
    if (!w) {
        w = create_record(nullptr);
        w->foreign = true;
        stand_ins()[w->hwnd.value] = StandIn{entry.process, published.hwnd, w};
    }
    w->title = published.title;
    w->style = WS_OVERLAPPED | WS_CAPTION | (published.visible ? WS_VISIBLE : 0) |
               (published.minimized ? WS_MINIMIZE : 0);
    w->placement = published.minimized ? Placement::Minimized : Placement::Normal;
    return w->hwnd;
}

// How long a program of the session may take to answer before it is taken as gone: it may
// be stopped, stuck, or not a program of ours at all.
constexpr std::chrono::milliseconds kPatience{1000};

// Asks the program of `process` about its window `hwnd`: the registry may lag behind it.
session::Answer ask(session::Membership& m, const session::ProcessId& process, session::RequestKind kind, WORD hwnd) {
    const session::Answer answer = m.asker->ask(
        m.registry.socket_path(process.pid), process.pid, kind, hwnd, kPatience,
        [&] { return session::is_alive(process) && m.registry.has_entry(process.pid); });
    if (answer.outcome == session::AskOutcome::silent) {
        std::fprintf(stderr, "win16 session: program %d did not answer within a second and is taken as gone\n",
                     static_cast<int>(process.pid));
        // Should it wake up after all, it finds this behind the question and need not wait for us.
        m.asker->tell(m.registry.socket_path(process.pid), session::RequestKind::release);
    }
    return answer;
}

}  // namespace

HWND find_session_window(LPCSTR class_name, LPCSTR title) {
    session::Membership* m = session::membership();
    if (!m) return HWND{};
    // A class atom means something only in the program that registered it.
    if (class_name && IS_INTRESOURCE(class_name)) return HWND{};
    const auto entries = m->registry.others();
    forget_missing(entries);
    for (const auto& entry : entries) {
        for (const auto& w : entry.windows) {
            if (class_name && !same_text_ignoring_case(w.class_name, class_name)) continue;
            if (title && !same_text_ignoring_case(w.title, title)) continue;
            const session::Answer answer = ask(*m, entry.process, session::RequestKind::find, w.hwnd);
            if (answer.outcome != session::AskOutcome::answered) break;  // none of its windows count
            if (answer.word != "found") continue;                        // gone since it last published its windows
            // It now keeps that window for us until we let it go (see serve_requests).
            if (std::find(m->holding.begin(), m->holding.end(), entry.process) == m->holding.end()) {
                m->holding.push_back(entry.process);
            }
            return stand_in_for(entry, w);
        }
    }
    return HWND{};
}

bool raise_session_window(HWND hwnd) {
    session::Membership* m = session::membership();
    StandIn* s = stand_in_of(hwnd);
    if (!m || !s || !session::is_alive(s->process)) return false;
    const session::Answer answer = ask(*m, s->process, session::RequestKind::raise, s->remote);
    // A raise ends the other program's wait for us.
    std::erase(m->holding, s->process);
    return answer.outcome == session::AskOutcome::answered && answer.word == "raised";
}

}  // namespace win16::user
