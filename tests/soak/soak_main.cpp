// vmr_soak: the long soak run, its figures on standard output.
//   vmr_soak [--photos N] [--seed N] [--warm-up N] [--depth 4|8|24] [--work DIR]
// --depth: the bits of the 640 x 480 screen (8 unless given; the script's pointer moves and
// clicks are laid out for that screen). --work keeps the catalogue, WIN.INI, the script and
// standard error in DIR.
// Exit code 0 when every check held, 1 when one failed, 2 for a bad argument.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "soak_session.h"

int main(int argc, char** argv) {
    soak::SoakOptions options;
    options.photos = 10000;
    options.warm_up_photos = 500;
    options.seed = std::random_device{}();
    options.progress = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "vmr_soak: '%s' wants a value\n", arg.c_str());
            return 2;
        }
        const std::string value = argv[++i];
        char* end = nullptr;
        const unsigned long number = std::strtoul(value.c_str(), &end, 10);
        const bool is_number = !value.empty() && *end == '\0';
        if (arg == "--depth" && (value == "4" || value == "8" || value == "24")) {
            options.display = "640x480x" + value;
        } else if (arg == "--work") {
            options.work_dir = value;
        } else if (arg == "--photos" && is_number && number > 0) {
            options.photos = static_cast<std::uint32_t>(number);
        } else if (arg == "--seed" && is_number) {
            options.seed = static_cast<std::uint32_t>(number);
        } else if (arg == "--warm-up" && is_number) {
            options.warm_up_photos = static_cast<std::uint32_t>(number);
        } else {
            std::fprintf(stderr, "vmr_soak: bad argument '%s %s'\n", arg.c_str(), value.c_str());
            return 2;
        }
    }
    std::fprintf(stderr, "soak: seed %u, %u photos\n", options.seed, options.photos);
    const soak::SoakResult result = soak::run_soak(options, VMR_IMJ, VMR_PHOTO_SOURCE);
    std::printf("%s", soak::describe(options, result).c_str());
    return result.failure.empty() ? 0 : 1;
}
