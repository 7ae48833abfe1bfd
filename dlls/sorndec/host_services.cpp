/*
 * Passes path lookup, polling and decode results on to the win16 runtime. Polling does nothing
 * until a host is installed, and a negative result other than SORNDEC_ERR_ABORTED is recorded as a
 * failure.
 */
#include "host_services.h"

#include "sorndec.h"
#include "win16/host.h"
#include "win16/runtime.h"

namespace sorndec {

std::optional<std::filesystem::path> host_path_of(const char* dos_path) { return win16::resolve_dos_path(dos_path); }

void poll_host() {
    if (win16::host::installed()) win16::host::current().poll(win16::host::PollPoint::Decode);
}

void note_decode_ended(std::int16_t result) {
    using win16::DecodeOutcome;
    win16::decode_ended(result >= 0                     ? DecodeOutcome::decoded
                        : result == SORNDEC_ERR_ABORTED ? DecodeOutcome::aborted
                                                        : DecodeOutcome::failed);
}

}  // namespace sorndec
