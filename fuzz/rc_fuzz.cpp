// Fuzz target: the resource compiler's input. The last byte picks what the rest is: a
// resource script (compiled, then written out as C++ when it compiles), a .BMP or an .ICO
// file as a script's BITMAP and ICON statements name them. A script lies in a scratch folder
// beside one good file of each kind it may include or name, so that scripts reach past those
// statements. Every failure must be a message, never a crash or a hang.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emit_cpp.h"
#include "parser.h"
#include "picture_files.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch;

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "rc_fuzz: %s\n", why);
    std::abort();
}

void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "rc-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fail("no scratch folder");
    scratch = pattern;
    write_file(scratch / "a.bmp", rc_fuzz::good_bmp());
    write_file(scratch / "a.ico", rc_fuzz::good_ico());
    std::ofstream(scratch / "ids.h") << "#define IDC_NAME 101\n#define IDC_STYLE WS_CHILD | WS_VISIBLE\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::vector<std::uint8_t> bytes(data, data + size - 1);
    std::string error;
    switch (data[size - 1] % 3) {
        case 0: {
            // As the tool reads it: from a file, with includes and pictures beside it.
            write_file(scratch / "fuzz.rc", bytes);
            const auto script = rc::parse_script_file(scratch / "fuzz.rc", {}, &error);
            if (!script) {
                if (error.empty()) fail("a script failed without a message");
                break;
            }
            if (rc::emit_cpp(*script, "fuzz_table", "fuzz.rc").empty()) fail("nothing written");
            break;
        }
        case 1: {
            const auto dib = rc::bmp_to_packed_dib(bytes, &error);
            if (!dib && error.empty()) fail("a bitmap failed without a message");
            if (dib && dib->size() < 40) fail("a packed DIB without its header");
            break;
        }
        default: {
            const auto icon = rc::read_icon(bytes, &error);
            if (!icon && error.empty()) fail("an icon failed without a message");
            const auto mask_bytes = [](const rc::IconImage& image) {
                return static_cast<std::size_t>((image.width + 31) / 32 * 4 * image.height);
            };
            if (icon && icon->mask_bits.size() != mask_bytes(*icon)) {
                fail("an icon's mask does not fit its size");
            }
            break;
        }
    }
    return 0;
}
