/*
 * Builds a soak run's input on disk. make_catalogue runs the imj program once for each entry of
 * kPhotos, stopping at the first failure, then writes four broken files beside the photos; one is
 * cut from the finished SOAK02.IMJ, so the good files have to come first. write_settings
 * separately puts WIN.INI, with the password from kPassword, into a folder that must already
 * exist.
 */
#include "soak_catalogue.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace soak {

namespace {

namespace fs = std::filesystem;

struct SoakPhoto {
    const char* source;  // in the photographs' folder
    const char* size;    // fitted into, keeping the proportions
};

// Sizes around the 640 x 480 screen, a few wider or taller than it.
constexpr SoakPhoto kPhotos[] = {
    {"RainDrops.jpg", "160x120"},    {"Storm.jpg", "320x240"},    {"Dune.jpg", "480x360"},
    {"FreshFlower.jpg", "640x480"},  {"Aqua.jpg", "800x600"},     {"Garden.jpg", "240x180"},
    {"GreenMeadow.jpg", "400x300"},  {"TwoWings.jpg", "560x420"}, {"Wood.jpg", "120x90"},
    {"YellowFlower.jpg", "700x380"},
};

// Runs imj quietly; true when it succeeded.
bool run_imj(const std::vector<std::string>& arguments) {
    // The child becomes imj through execv, which wants a null-terminated array of writable
    // strings, hence the copy of the arguments. Only standard output is silenced, so messages on
    // standard error still show. _exit leaves without flushing stdio buffers copied from the
    // parent.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<std::string> args = arguments;
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (std::FILE* null = std::freopen("/dev/null", "w", stdout); null == nullptr) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A failed fork (-1) stops at the first test; a child that could not start imj (126 or 127), a
    // nonzero exit and death by a signal all count as failure.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<char> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

std::string make_catalogue(const fs::path& dir, const fs::path& imj, const fs::path& source) {
    fs::create_directories(dir);
    int number = 0;
    for (const SoakPhoto& photo : kPhotos) {
        const fs::path from = source / photo.source;
        if (!fs::is_regular_file(from)) return "the photograph " + from.string() + " is missing";
        char name[16];
        // Counted from 1 in two digits: RainDrops.jpg becomes SOAK01, the tenth photo SOAK10.
        std::snprintf(name, sizeof name, "SOAK%02d", ++number);
        const std::vector<std::string> add = {imj.string(), "add",    "--size", photo.size,   "--dir",
                                              dir.string(), "--name", name,     from.string()};
        if (!run_imj(add)) {
            return "imj could not make " + std::string(name) + " from " + from.string();
        }
    }

    // Broken files among them, each a kind of its own; the garbage is the same every time.
    const std::vector<char> good = read_bytes(dir / "SOAK02.IMJ");
    // A file that could not be opened reads as zero bytes and is caught here too.
    if (good.size() < 64) return "imj made no usable SOAK02.IMJ";
    // The start stays intact and the data breaks off halfway: 5001 bytes become 2500.
    write_bytes(dir / "SOAKX1.IMJ", std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    std::mt19937 noise(14);
    std::vector<char> garbage(6000);
    for (char& c : garbage) c = static_cast<char>(noise());
    write_bytes(dir / "SOAKX2.IMJ", garbage);
    // Only these two bytes differ from SOAKX2, so the same noise now follows a JPEG start-of-image
    // marker.
    garbage[0] = static_cast<char>(0xFF);
    garbage[1] = static_cast<char>(0xD8);
    write_bytes(dir / "SOAKX3.IMJ", garbage);
    write_bytes(dir / "SOAKX4.IMJ", {});
    return {};
}

void write_settings(const fs::path& windows_dir) {
    std::ofstream(windows_dir / "WIN.INI", std::ios::binary) << "[Vistamere]\r\n"
                                                                "ENABLED=1\r\n"
                                                                "BLANKER_DELAY=1\r\n"
                                                                "CYCLE_DELAY=1\r\n"
                                                                "DISPLAY=2003\r\n"
                                                                "COLOR FLAG=2020\r\n"
                                                                "PASSWORD BACK=1\r\n"
                                                                "PASSWORD="
                                                             << kPassword << "\r\n";
}

}  // namespace soak
