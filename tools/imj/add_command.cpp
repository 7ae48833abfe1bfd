#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "commands.h"
#include "jpeg_writer.h"
#include "orientation.h"
#include "photo_names.h"
#include "photo_reader.h"
#include "resample.h"

namespace imj {
namespace {

struct AddOptions {
    std::optional<YearMonth> month;
    int max_width = 1920;
    int max_height = 1080;
    std::filesystem::path dir = ".";
    std::optional<std::string> name;
    std::vector<std::filesystem::path> files;
};

bool parse_size(const std::string& text, int& width, int& height) {
    char x = 0;
    char extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) == 3 && (x == 'x' || x == 'X') &&
           width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

std::optional<AddOptions> parse(const std::vector<std::string>& args, const std::filesystem::path& default_dir) {
    AddOptions options;
    options.dir = default_dir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--month" && has_value) {
            options.month = parse_year_month(args[++i]);
            if (!options.month) {
                std::fprintf(stderr, "imj: --month wants YYYY-MM (2000-01 to 2099-12), not '%s'\n", args[i].c_str());
                return std::nullopt;
            }
        } else if (arg == "--size" && has_value) {
            if (!parse_size(args[++i], options.max_width, options.max_height)) {
                std::fprintf(stderr, "imj: --size wants WIDTHxHEIGHT (up to 8192x8192), not '%s'\n", args[i].c_str());
                return std::nullopt;
            }
        } else if (arg == "--dir" && has_value) {
            options.dir = args[++i];
        } else if (arg == "--name" && has_value) {
            options.name = args[++i];
        } else if (arg.starts_with("--")) {
            std::fprintf(stderr, "imj: unknown or incomplete option '%s' (try imj --help)\n", arg.c_str());
            return std::nullopt;
        } else {
            options.files.emplace_back(arg);
        }
    }
    if (options.files.empty()) {
        std::fputs("imj: add needs at least one FILE (try imj --help)\n", stderr);
        return std::nullopt;
    }
    if (options.name && (options.month || options.files.size() != 1)) {
        std::fputs("imj: --name names one FILE and goes without --month\n", stderr);
        return std::nullopt;
    }
    return options;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The name the next photo gets, or nullopt with the reason on stderr.
std::optional<std::string> choose_name(const AddOptions& options) {
    const std::vector<std::string> taken = photo_files(options.dir);
    if (options.name) {
        std::string name = upper(*options.name);
        if (name.find('.') == std::string::npos) name += ".IMJ";
        if (!is_8_3_name(name) || !name.ends_with(".IMJ")) {
            std::fprintf(stderr, "imj: '%s' is not an 8.3 name ending in .IMJ\n", options.name->c_str());
            return std::nullopt;
        }
        for (const std::string& t : taken) {
            if (t == name) {
                std::fprintf(stderr, "imj: %s already exists in %s\n", name.c_str(), options.dir.c_str());
                return std::nullopt;
            }
        }
        return name;
    }
    if (options.month) {
        auto name = next_month_name(taken, *options.month);
        if (!name) {
            std::fprintf(stderr, "imj: %s is full: letters A to Z are all taken for photos of the months of %d\n",
                         options.dir.c_str(), options.month->year);
        }
        return name;
    }
    auto name = next_numbered_name(taken);
    if (!name) std::fprintf(stderr, "imj: %s is full: numbers 001 to 999 are all taken\n", options.dir.c_str());
    return name;
}

bool add_one(const AddOptions& options, const std::filesystem::path& file) {
    const auto name = choose_name(options);
    if (!name) return false;
    std::string error;
    const auto photo = read_photo(file, options.max_width, options.max_height, error);
    if (!photo) {
        std::fprintf(stderr, "imj: cannot read %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    const Image upright = apply_orientation(photo->image, photo->orientation);
    int width = 0;
    int height = 0;
    fit_size(upright.width, upright.height, options.max_width, options.max_height, width, height);
    const Image scaled = scale_down(upright, width, height);
    const std::filesystem::path target = options.dir / *name;
    if (!write_jfif(scaled, target, 90, error)) {
        std::fprintf(stderr, "imj: %s\n", error.c_str());
        return false;
    }
    std::printf("%s  %s  %dx%d  from %s\n", name->c_str(), display_name(*name).c_str(), width, height, file.c_str());
    return true;
}

}  // namespace

int add_command(const std::vector<std::string>& args, const std::filesystem::path& default_dir) {
    const auto options = parse(args, default_dir);
    if (!options) return kExitUsage;
    std::error_code error;
    if (!std::filesystem::is_directory(options->dir, error)) {
        std::fprintf(stderr, "imj: %s is not a directory\n", options->dir.c_str());
        return kExitFailed;
    }
    bool all_added = true;
    for (const auto& file : options->files) all_added = add_one(*options, file) && all_added;
    return all_added ? kExitOk : kExitFailed;
}

}  // namespace imj
