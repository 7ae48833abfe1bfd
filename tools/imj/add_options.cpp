/*
 * Reads the arguments of the add command from left to right into an AddOptions that starts from
 * the defaults. An option that takes a value consumes the next argument as well, and whatever does
 * not begin with "--" is a source. Rules that involve several options are checked after the loop,
 * so the order of the arguments does not matter to them.
 */
#include "add_options.h"

#include <cstdio>

#include "printable.h"

namespace imj {
namespace {

bool parse_size(const std::string& text, int& width, int& height) {
    char x = 0;
    char extra = 0;
    // The count must be exactly 3: "1280x" gives 2, and "1280x720p" gives 4 because `extra`
    // catches the trailing character. Width and height may be overwritten even on failure; the
    // caller then discards the options.
    return std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &extra) == 3 && (x == 'x' || x == 'X') &&
           width > 0 && height > 0 && width <= 8192 && height <= 8192;
}

}  // namespace

std::optional<AddOptions> parse_add_options(const std::vector<std::string>& args,
                                            const std::filesystem::path& default_dir) {
    AddOptions options;
    options.dir = default_dir;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--month" && has_value) {
            options.month = parse_year_month(args[++i]);
            if (!options.month) {
                std::fprintf(stderr, "imj: --month wants YYYY-MM (2000-01 to 2099-12), not '%s'\n",
                             printable(args[i]).c_str());
                return std::nullopt;
            }
        } else if (arg == "--size" && has_value) {
            if (!parse_size(args[++i], options.max_width, options.max_height)) {
                std::fprintf(stderr, "imj: --size wants WIDTHxHEIGHT (up to 8192x8192), not '%s'\n",
                             printable(args[i]).c_str());
                return std::nullopt;
            }
        } else if (arg == "--dir" && has_value) {
            options.dir = args[++i];
        } else if (arg == "--name" && has_value) {
            options.name = args[++i];
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--again") {
            options.again = true;
        } else if (arg.starts_with("--")) {
            // An option that wants a value but comes last has has_value false and ends up here
            // too, hence "incomplete".
            std::fprintf(stderr, "imj: unknown or incomplete option '%s' (try imj --help)\n", printable(arg).c_str());
            return std::nullopt;
        } else {
            options.sources.emplace_back(arg);
        }
    }
    if (options.sources.empty()) {
        std::fputs("imj: add needs at least one FILE or FOLDER (try imj --help)\n", stderr);
        return std::nullopt;
    }
    if (options.name && (options.month || options.sources.size() != 1)) {
        std::fputs("imj: --name names one FILE and goes without --month\n", stderr);
        return std::nullopt;
    }
    return options;
}

}  // namespace imj
