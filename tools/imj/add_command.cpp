/*
 * Adds photos to a folder as .IMJ files, one source at a time. add_command checks the options and
 * the folder, reads the folder's state once into a Folder, and calls add_one for each source until
 * one returns stop. add_one reads the bytes, looks up their hash, checks for room and a name,
 * converts the picture with make_photo and writes it under a name from choose_name. Each success
 * updates the Folder, so later photos of the same run see the names, hashes and count left by
 * earlier ones.
 */
#include <sodium.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <set>

#include "add_options.h"
#include "blanking/catalogue_rules.h"
#include "commands.h"
#include "folder_catalogue.h"
#include "input_file.h"
#include "jpeg_writer.h"
#include "new_file.h"
#include "orientation.h"
#include "photo_names.h"
#include "photo_reader.h"
#include "photo_sources.h"
#include "printable.h"
#include "progress_bar.h"
#include "resample.h"
#include "source_hash.h"

namespace imj {
namespace {

constexpr int kQuality = 90;

// The folder photos are added to, as it stands while they are.
struct Folder {
    std::filesystem::path dir;
    std::set<std::string> taken;                 // every name in it, upper case
    std::map<std::string, std::string> by_hash;  // source hash: the photo made from it
    int shown = 0;                               // photos the program shows
};

// Photos without a kept source hash are left out of by_hash, so they cannot be recognised as
// duplicates. If two photos carry the same hash, emplace keeps the first.
std::optional<Folder> read_folder(const std::filesystem::path& dir) {
    const auto catalogue = read_folder_catalogue(dir);
    if (!catalogue) return std::nullopt;
    Folder folder{dir, taken_names(dir), {}, static_cast<int>(catalogue->shown.size())};
    for (const ShownPhoto& photo : catalogue->shown) {
        if (const auto hash = kept_source_hash(dir / photo.host_name)) folder.by_hash.emplace(*hash, photo.name);
    }
    return folder;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The name the next photo gets, or nullopt with the reason in `error`.
std::optional<std::string> choose_name(const AddOptions& options, const Folder& folder, std::string& error) {
    // Only proposes a name and reserves nothing: until the caller adds it to folder.taken, a
    // second call gives the same answer. A given name is put in upper case and completed, so
    // "beach" becomes "BEACH.IMJ", while "beach.jpg" is refused for its extension.
    const std::string dir = printable(folder.dir);
    if (options.name) {
        std::string name = upper(*options.name);
        if (name.find('.') == std::string::npos) name += ".IMJ";
        if (!is_8_3_name(name) || !name.ends_with(".IMJ")) {
            error = "'" + printable(*options.name) + "' is not an 8.3 name ending in .IMJ";
            return std::nullopt;
        }
        if (folder.taken.contains(name)) {
            error = name + " already exists in " + dir;
            return std::nullopt;
        }
        return name;
    }
    if (options.month) {
        auto name = next_month_name(folder.taken, *options.month);
        if (!name) {
            error = dir + " is full: letters A to Z are all taken for photos of the months of " +
                    std::to_string(options.month->year);
        }
        return name;
    }
    auto name = next_numbered_name(folder.taken);
    if (!name) error = dir + " is full: numbers 001 to 999 are all taken";
    return name;
}

// The photo made from `bytes`, as an .IMJ file's bytes, or nullopt with the reason.
std::optional<std::vector<std::uint8_t>> make_photo(const AddOptions& options, const std::vector<std::uint8_t>& bytes,
                                                    const std::string& hash, Reporter& reporter,
                                                    const std::string& source, int& width, int& height,
                                                    std::string& error) {
    auto photo = read_photo(bytes, {options.max_width, options.max_height, options.force}, error);
    if (!photo) return std::nullopt;
    if (!photo->warning.empty()) reporter.complain("warning: " + source + ": " + photo->warning);
    try {
        // Turning comes before fit_size because a quarter turn swaps width and height, and the
        // limits apply to the upright picture.
        Image upright = apply_orientation(std::move(photo->image), photo->orientation);
        // The decoded photo is no longer needed; letting it go here lowers the memory in use while
        // scaling and encoding.
        photo.reset();
        fit_size(upright.width, upright.height, options.max_width, options.max_height, width, height);
        const Image scaled = scale_down(std::move(upright), width, height);
        return encode_jfif(scaled, kQuality, source_comment(hash), error);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to turn and scale it";
        return std::nullopt;
    }
}

enum class Added { yes, duplicate, failed, stop };

// `left` photos come after this one: a stop says that they are not added either.
Added add_one(const AddOptions& options, const PhotoSource& source, std::size_t left, Folder& folder,
              Reporter& reporter) {
    const std::string shown_source = printable(source.path);
    const std::string and_more = left > 0 ? " (and " + std::to_string(left) + " more not added)" : "";
    std::string error;
    const auto bytes = read_input_file(source.path, error);
    if (!bytes) {
        reporter.complain("cannot read " + shown_source + ": " + error);
        return Added::failed;
    }
    const std::string hash = source_hash(*bytes);
    // Tested before the room and name checks, so a duplicate is skipped even when the folder is
    // full, and the run goes on. The hash is of the source file's bytes, so the same picture saved
    // again with other bytes counts as new.
    if (const auto known = folder.by_hash.find(hash); known != folder.by_hash.end() && !options.again) {
        reporter.complain(shown_source + " is already in " + printable(folder.dir) + " as " + known->second +
                          ": skipped (--again adds it once more)");
        return Added::duplicate;
    }
    if (folder.shown >= MAX_PHOTOS) {
        reporter.complain(printable(folder.dir) + " holds 1,000 photos, as many as the program shows: " + shown_source +
                          " not added" + and_more);
        return Added::stop;
    }
    // The result is dropped on purpose: this only finds out, before the costly decoding, whether a
    // name can be had. No later photo would get one either, hence stop and not failed.
    if (!choose_name(options, folder, error)) {
        reporter.complain(error + ": " + shown_source + " not added" + and_more);
        return Added::stop;
    }
    int width = 0;
    int height = 0;
    const auto photo = make_photo(options, *bytes, hash, reporter, shown_source, width, height, error);
    if (!photo) {
        reporter.complain("cannot read " + shown_source + ": " + error);
        return Added::failed;
    }
    // A name taken meanwhile (by another program) is never replaced: the next one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // After a clash the name is in folder.taken, so a numbered or month name moves on to
        // another one. A name given with --name cannot move on: choose_name then returns nullopt,
        // with the reason in error.
        const auto name = choose_name(options, folder, error);
        if (!name) break;
        switch (write_new_file(folder.dir, *name, *photo, error)) {
            case NewFile::written:
                folder.taken.insert(*name);
                folder.by_hash.emplace(hash, *name);
                ++folder.shown;
                reporter.say(*name + "  " + display_name(*name) + "  " + std::to_string(width) + "x" +
                             std::to_string(height) + "  from " + shown_source);
                return Added::yes;
            case NewFile::name_taken:
                folder.taken.insert(*name);
                error = *name + " already exists in " + printable(folder.dir);
                // Goes on with the for loop. The break of the failed case leaves only the switch,
                // and the break after the switch then ends the loop.
                continue;
            case NewFile::failed: break;
        }
        break;
    }
    reporter.complain(error + ": " + shown_source + " not added" + and_more);
    return Added::stop;
}

}  // namespace

int add_command(const std::vector<std::string>& args, const std::filesystem::path& default_dir) {
    const auto options = parse_add_options(args, default_dir);
    if (!options) return kExitUsage;
    if (sodium_init() < 0) {
        std::fputs("imj: libsodium cannot start\n", stderr);
        return kExitFailed;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(options->dir, error)) {
        std::fprintf(stderr, "imj: %s is not a folder\n", printable(options->dir).c_str());
        return kExitFailed;
    }
    auto folder = read_folder(options->dir);
    if (!folder) {
        std::fprintf(stderr, "imj: cannot list %s\n", printable(options->dir).c_str());
        return kExitFailed;
    }
    const SourceList sources = collect_photo_sources(options->sources);
    // parse_add_options has seen only that there is one source argument. That may be a folder, so
    // the photos found are counted here; a folder with exactly one photo passes.
    if (options->name && sources.photos.size() != 1) {
        std::fputs("imj: --name names one FILE, not a folder\n", stderr);
        return kExitUsage;
    }
    // Problems met while collecting sources do not keep the other photos from being added, but
    // they make the exit code kExitFailed. A skipped duplicate does not.
    bool all_added = sources.problems.empty();
    Reporter reporter(sources.photos.size());
    for (const std::string& problem : sources.problems) reporter.complain(problem);
    for (std::size_t i = 0; i < sources.photos.size(); ++i) {
        const Added added = add_one(*options, sources.photos[i], sources.photos.size() - i - 1, *folder, reporter);
        reporter.step();
        if (added == Added::failed || added == Added::stop) all_added = false;
        if (added == Added::stop) break;
    }
    return all_added ? kExitOk : kExitFailed;
}

}  // namespace imj
