/*
 * Serves directory listings from a cache keyed by the host path string. A lookup stats the
 * directory, compares its change stamp with the kept one, and reads the names again unless the
 * stamp matches and was settled when stored. One mutex guards the map and both counters, and it
 * stays held through the stat and the read. Results are shared pointers to const listings, so a
 * caller's listing outlives its eviction from the cache.
 */
#include "kernel/host_listings.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "kernel/change_stamp.h"
#include "kernel/dos_names.h"
#include "win16/runtime.h"

namespace fs = std::filesystem;

namespace win16::kernel {
namespace {

// Enough for the mounts and the folders a person walks in the file dialogs; the least
// recently used goes first.
constexpr std::size_t kMostKeptListings = 64;

struct KeptListing {
    ChangeStamp stamp;
    bool settled = false;
    // Value of Listings::uses at the latest lookup; the smallest one marks the entry to evict.
    std::uint64_t last_use = 0;
    std::shared_ptr<const HostListing> listing;
};

struct Listings {
    std::mutex mutex;
    std::unordered_map<std::string, KeptListing> kept;
    std::uint64_t uses = 0;
    std::uint64_t reads = 0;
};

Listings& listings() {
    static Listings state;
    return state;
}

struct ReadListing {
    std::shared_ptr<const HostListing> listing;
    bool whole = false;  // false when the directory could not be read to its end
};

// A link's target can change without the directory changing, and some file systems report no type,
// so both are left to be asked for at use.
HostNameType type_of(unsigned char d_type) {
    switch (d_type) {
        case DT_DIR: return HostNameType::directory;
        case DT_REG: return HostNameType::regular_file;
        case DT_LNK:
        case DT_UNKNOWN: return HostNameType::ask;
        default: return HostNameType::other;
    }
}

ReadListing read_listing(const fs::path& directory) {
    auto listing = std::make_shared<HostListing>();
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return {std::move(listing), false};
    bool whole = false;
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared before each
        // call, tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            whole = errno == 0;
            break;
        }
        std::string host_name = entry->d_name;
        if (std::optional<std::string> dos_name = dos_name_of_host(host_name)) {
            listing->names.push_back({std::move(*dos_name), std::move(host_name), type_of(entry->d_type)});
        }
    }
    ::closedir(dir);
    std::vector<HostName>& names = listing->names;
    // Ordering by host name within a DOS name decides which duplicate survives below: if
    // "PHOTO.IMJ" and "photo.imj" share a DOS name, the first stays, as 'P' sorts before 'p'. The
    // order by DOS name is also what find's binary search relies on.
    std::sort(names.begin(), names.end(), [](const HostName& a, const HostName& b) {
        return a.dos_name != b.dos_name ? a.dos_name < b.dos_name : a.host_name < b.host_name;
    });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const HostName& a, const HostName& b) { return a.dos_name == b.dos_name; }),
                names.end());
    return {std::move(listing), whole};
}

void keep(Listings& state, const std::string& key, KeptListing listing) {
    // Replacing a listing already kept does not grow the map, so only a new key at 64 entries
    // evicts one.
    if (state.kept.size() >= kMostKeptListings && !state.kept.contains(key)) {
        const auto oldest = std::min_element(state.kept.begin(), state.kept.end(), [](const auto& a, const auto& b) {
            return a.second.last_use < b.second.last_use;
        });
        state.kept.erase(oldest);
    }
    state.kept.insert_or_assign(key, std::move(listing));
}

}  // namespace

// The pointer refers into names, so it is valid only while the caller holds the listing.
const HostName* HostListing::find(std::string_view dos_name) const {
    const auto before = [](const HostName& name, std::string_view wanted) { return name.dos_name < wanted; };
    const auto it = std::lower_bound(names.begin(), names.end(), dos_name, before);
    return it != names.end() && it->dos_name == dos_name ? &*it : nullptr;
}

std::shared_ptr<const HostListing> host_listing(const fs::path& directory) {
    Listings& state = listings();
    const std::string key = directory.string();
    const std::lock_guard lock(state.mutex);
    // The clock first: whatever changes after the stat is stamped no earlier than this.
    const timespec clock = stamp_clock_now();
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        state.kept.erase(key);
        return nullptr;
    }
    // Taken before the names are read, so a change during the read leaves the older stamp with the
    // listing and the next lookup can see the difference.
    const ChangeStamp stamp = change_stamp_of(info);
    const auto found = state.kept.find(key);
    // An equal stamp is not enough: an entry stored unsettled is read again at the next lookup.
    if (found != state.kept.end() && found->second.settled && found->second.stamp == stamp) {
        found->second.last_use = ++state.uses;
        return found->second.listing;
    }

    ++state.reads;
    ReadListing read = read_listing(directory);
    // A listing cut short by an error (no right to read, no memory) is used once, not kept.
    if (read.whole) {
        keep(state, key, {stamp, is_settled(stamp, clock), ++state.uses, read.listing});
    } else {
        state.kept.erase(key);
    }
    // A directory that exists but cannot be opened gives an empty listing here, not nullptr.
    return read.listing;
}

void forget_host_listings() {
    Listings& state = listings();
    const std::lock_guard lock(state.mutex);
    // The counters are left running, and listings already handed out stay usable.
    state.kept.clear();
}

}  // namespace win16::kernel

namespace win16::kernel::testing {

std::uint64_t host_directory_reads() {
    Listings& state = listings();
    const std::lock_guard lock(state.mutex);
    return state.reads;
}

}  // namespace win16::kernel::testing

std::uint64_t win16::host_directory_reads() { return win16::kernel::testing::host_directory_reads(); }
