// This program's place in its session: the registry it publishes to and the socket it
// listens on, for the window manager's side (foreign windows, serving requests).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "session/registry.h"
#include "session/requests.h"

namespace win16::session {

struct Membership {
    Registry registry;
    std::unique_ptr<RequestSocket> socket;
    std::optional<std::vector<PublishedWindow>> published;  // what the registry holds of us
};

// Null while the program is not part of a session.
Membership* membership();

// Publishes `windows` unless the registry already holds exactly these.
void publish_if_changed(Membership& m, const std::vector<PublishedWindow>& windows);

}  // namespace win16::session
