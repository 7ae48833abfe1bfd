// Writes seeds for the fuzz targets whose input carries a final selector byte:
//   text_fuzz_seeds rc DIR SCRIPT.rc...    each script (selector 0), and a good .BMP (1)
//                                          and .ICO (2)
//   text_fuzz_seeds help DIR SOURCE.hps... each source compiled into a whole help file (0)
//                                          and its payload (1), and the source itself (2)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "help_source.h"
#include "picture_files.h"
#include "help_format/help_file.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_seed(const fs::path& path, const std::vector<std::uint8_t>& bytes, std::uint8_t selector) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.put(static_cast<char>(selector));
}

// Header (8 bytes of magic, 4 of size) and checksum (4) around the payload.
constexpr std::size_t kHeader = 12;
constexpr std::size_t kChecksum = 4;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: text_fuzz_seeds rc|help DIR FILE...\n");
        return 2;
    }
    const std::string target = argv[1];
    const fs::path dir = argv[2];
    fs::create_directories(dir);
    if (target == "rc") {
        write_seed(dir / "picture.bmp", rc_fuzz::good_bmp(), 1);
        write_seed(dir / "picture.ico", rc_fuzz::good_ico(), 2);
    } else if (target != "help") {
        std::fprintf(stderr, "text_fuzz_seeds: unknown target '%s'\n", target.c_str());
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        const fs::path file = argv[i];
        const std::vector<std::uint8_t> bytes = read_bytes(file);
        const std::string name = file.filename().string();
        if (target == "rc") {
            write_seed(dir / name, bytes, 0);
            continue;
        }
        write_seed(dir / name, bytes, 2);
        std::string error;
        const auto help = helpc::parse_help_source(name, std::string(bytes.begin(), bytes.end()), &error);
        if (!help) continue;  // a source that is meant to fail is a seed as it stands
        const std::vector<std::uint8_t> compiled = win16::help::encode_help_file(*help);
        write_seed(dir / (name + ".hlp"), compiled, 0);
        write_seed(dir / (name + ".payload"),
                   std::vector<std::uint8_t>(compiled.begin() + kHeader, compiled.end() - kChecksum), 1);
    }
    return 0;
}
