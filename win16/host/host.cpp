/*
 * Holds a non-owning pointer to the one current host; install must run before current, which
 * asserts this.
 */
#include "win16/host.h"

#include <cassert>

namespace win16::host {

namespace {
Host* installed_host = nullptr;
}

void install(Host* host) { installed_host = host; }

Host& current() {
    assert(installed_host != nullptr && "no host installed");
    return *installed_host;
}

bool installed() { return installed_host != nullptr; }

}  // namespace win16::host
