#include "host_services.h"

#include "win16/host.h"
#include "win16/runtime.h"

namespace sorndec {

std::optional<std::filesystem::path> host_path_of(const char* dos_path) {
    return win16::resolve_dos_path(dos_path);
}

void poll_host() {
    if (win16::host::installed()) win16::host::current().poll(win16::host::PollPoint::Decode);
}

}  // namespace sorndec
