#include <csetjmp>
#include <cstdio>
#include <filesystem>

#include <jpeglib.h>

#include "commands.h"
#include "photo_names.h"

namespace imj {
namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

struct Trap {
    jpeg_error_mgr errors;
    std::jmp_buf jump;
};

[[noreturn]] void failed(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Trap*>(cinfo->err)->jump, 1); }

// Width and height from the JPEG header, or false for a file that is not one.
bool jpeg_size(const std::filesystem::path& path, unsigned& width, unsigned& height) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    jpeg_decompress_struct cinfo{};
    Trap trap{};
    cinfo.err = jpeg_std_error(&trap.errors);
    trap.errors.error_exit = failed;
    trap.errors.emit_message = [](j_common_ptr, int) {};
    bool ok = false;
    if (setjmp(trap.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        width = cinfo.image_width;
        height = cinfo.image_height;
        ok = true;
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return ok;
}

}  // namespace

int list_command(const std::vector<std::string>& args, const std::filesystem::path& default_dir) {
    if (args.size() > 1) {
        std::fputs("imj: list takes at most one DIR\n", stderr);
        return kExitUsage;
    }
    const std::filesystem::path dir = args.empty() ? default_dir : std::filesystem::path(args[0]);
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        std::fprintf(stderr, "imj: %s is not a directory\n", dir.c_str());
        return kExitFailed;
    }
    for (const std::string& name : photo_files(dir)) {
        unsigned width = 0;
        unsigned height = 0;
        std::string size = jpeg_size(dir / name, width, height)
                               ? std::to_string(width) + "x" + std::to_string(height)
                               : std::string("not a JPEG stream");
        std::string month;
        if (const auto when = month_of(name)) {
            month = std::string("  photo of the month: ") + kMonths[when->month - 1] + " " + std::to_string(when->year);
        }
        std::printf("%-12s  %-14s  %s%s\n", name.c_str(), display_name(name).c_str(), size.c_str(), month.c_str());
    }
    return kExitOk;
}

}  // namespace imj
