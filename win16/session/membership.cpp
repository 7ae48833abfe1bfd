// Joining and leaving the session; see win16/session.h.
#include "session/membership.h"

#include <unistd.h>

#include <cstdlib>

#include "session/private_dir.h"
#include "win16/session.h"

namespace win16::session {

namespace {

std::unique_ptr<Membership>& current() {
    static std::unique_ptr<Membership> m;
    return m;
}

void leave_at_exit() { leave(); }

}  // namespace

Membership* membership() { return current().get(); }

void publish_if_changed(Membership& m, const std::vector<PublishedWindow>& windows) {
    if (m.published && *m.published == windows) return;
    // A failed write is tried again at the next look at the queue.
    if (m.registry.publish(windows)) m.published = windows;
}

void release_all(Membership& m) {
    for (const ProcessId& held : m.holding) m.asker->tell(m.registry.socket_path(held.pid), RequestKind::release);
    m.holding.clear();
}

bool join(std::string_view name, const std::filesystem::path& windows_dir, std::string* error,
          std::string_view desktop) {
    leave();
    auto root = registry_root(std::getenv("XDG_RUNTIME_DIR"), "/tmp", error);
    if (!root) return false;
    sweep_abandoned_sessions(*root);
    const std::string key = session_key(name, windows_dir, desktop);
    const std::filesystem::path dir = *root / session_dir_name(key);
    // The last program of a session removes its directory as it leaves, perhaps just after
    // we found it: then we make it again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!make_private_dir(dir, error)) return false;
        auto m = std::make_unique<Membership>(Membership{Registry(dir, key, this_process())});
        m->asker = AskingSocket::open(error);
        if (!m->asker) return false;
        // Listen before publishing, so that whoever finds our windows can reach us.
        m->socket = RequestSocket::open(m->registry.socket_path(m->registry.self().pid), error);
        if (m->socket) publish_if_changed(*m, {});
        if (!m->published) {
            if (m->socket) *error = dir.string() + ": cannot write this program's entry";
            continue;
        }
        current() = std::move(m);
        static const bool registered = std::atexit(leave_at_exit) == 0;
        (void)registered;
        return true;
    }
    return false;
}

void leave() {
    auto& m = current();
    if (!m) return;
    if (::getpid() != m->registry.self().pid) {  // a forked child: the files are the parent's
        m.reset();
        return;
    }
    release_all(*m);
    m->registry.withdraw();
    const std::filesystem::path dir = m->registry.dir();
    m.reset();             // closes and removes the socket
    ::rmdir(dir.c_str());  // only when no other program is left in it
}

bool joined() { return current() != nullptr; }

int request_fd() { return current() ? current()->socket->fd() : -1; }

}  // namespace win16::session
