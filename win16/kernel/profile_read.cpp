/*
 * Hands out the profile text from a single copy shared by the whole process. Each call finds the
 * host path and stats the file; the kept copy is returned if path and stamp still match, otherwise
 * the file is read again and replaces it. One mutex guards the copy, also during the read.
 */
#include "kernel/profile_read.h"

#include <sys/stat.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "kernel/change_stamp.h"
#include "kernel/profile_file.h"

namespace fs = std::filesystem;

namespace win16::kernel {
namespace {

struct KeptText {
    fs::path path;
    ChangeStamp stamp;
    // While this is false the copy is not reused, even if the stamp matches.
    bool settled = false;
    std::shared_ptr<const std::string> text;
};

struct ProfileReader {
    std::mutex mutex;
    std::optional<KeptText> kept;
};

ProfileReader& reader() {
    static ProfileReader state;
    return state;
}

std::shared_ptr<const std::string> empty_text() {
    static const auto empty = std::make_shared<const std::string>();
    return empty;
}

}  // namespace

std::shared_ptr<const std::string> profile_text() {
    const std::optional<fs::path> path = profile_host_path();
    if (!path) return empty_text();
    ProfileReader& state = reader();
    const std::lock_guard lock(state.mutex);
    // The clock first: whatever changes after the stat is stamped no earlier than this.
    const timespec clock = stamp_clock_now();
    struct stat info {};
    if (::stat(path->c_str(), &info) != 0) {
        state.kept.reset();
        return empty_text();
    }
    const std::optional<KeptText>& kept = state.kept;
    if (kept && kept->settled && kept->path == *path && kept->stamp == change_stamp_of(info)) return kept->text;

    std::string text;
    ChangeStamp stamp;
    const ProfileRead read = read_profile_file(*path, text, &stamp);
    auto shared = std::make_shared<const std::string>(std::move(text));
    // What could not be read at all is tried again at the next read.
    if (read == ProfileRead::ok || read == ProfileRead::too_large) {
        // The stamp is that of the file actually opened, not of the earlier stat, so it fits the
        // text even if the file was replaced in between.
        state.kept = KeptText{*path, stamp, is_settled(stamp, clock), shared};
    } else {
        state.kept.reset();
    }
    // Callers share ownership, so views into their text outlast a later replacement of the kept
    // copy.
    return shared;
}

void forget_profile_text() {
    ProfileReader& state = reader();
    const std::lock_guard lock(state.mutex);
    state.kept.reset();
}

}  // namespace win16::kernel
