// This program's place in its session: the registry it publishes to, the socket it listens
// on and the one it asks from, for the window manager's side (foreign windows, serving
// requests).
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "session/registry.h"
#include "session/requests.h"

namespace win16::session {

struct Membership {
    Registry registry;
    std::unique_ptr<RequestSocket> socket;
    std::unique_ptr<AskingSocket> asker;
    std::optional<std::vector<PublishedWindow>> published;  // what the registry holds of us
    // Programs that told us their window is there, and keep it so until we let them go.
    std::vector<ProcessId> holding;
    // Requests that came while we served one program alone, to be served next.
    std::deque<Request> pending;
};

// Null while the program is not part of a session.
Membership* membership();

// Publishes `windows` unless the registry already holds exactly these.
void publish_if_changed(Membership& m, const std::vector<PublishedWindow>& windows);

// Lets go of every program we hold.
void release_all(Membership& m);

}  // namespace win16::session
