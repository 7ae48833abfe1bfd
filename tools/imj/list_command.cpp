/*
 * Prints a folder's photos in catalogue order, a line each, then the .IMJ entries left out and
 * why. The command checks its argument and the folder, takes the catalogue, and passes each shown
 * photo to a printer that opens the host file for its size but takes the month from the program's
 * name. A shown file that is no JPEG still gets its line and does not change the exit code.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <jpeglib.h>

#include "commands.h"
#include "folder_catalogue.h"
#include "jpeg_trap.h"
#include "photo_names.h"
#include "printable.h"

namespace imj {
namespace {

// Indexed by month - 1, so a month must be 1 to 12.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Width and height from the JPEG header, or false for a file that is not one. Only a
// regular file is read, opened without blocking.
bool jpeg_size(const std::filesystem::path& path, unsigned& width, unsigned& height) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    std::FILE* file = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    // Until fdopen succeeds the descriptor is still ours to close; after that, fclose closes it
    // along with the stream.
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    jpeg_decompress_struct cinfo{};
    jpeg_trap::Trap trap{};
    cinfo.err = jpeg_trap::arm(trap, true);
    bool ok = false;
    if (setjmp(trap.jump) == 0) {
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        // Stops where the first scan begins, so no pixels are decoded to learn the size.
        jpeg_read_header(&cinfo, TRUE);
        width = cinfo.image_width;
        height = cinfo.image_height;
        // Set after the last call that can jump here, so an error in the header leaves it false
        // and still passes through the clean-up below.
        ok = true;
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return ok;
}

void print_photo(const std::filesystem::path& dir, const ShownPhoto& photo) {
    unsigned width = 0;
    unsigned height = 0;
    std::string about = jpeg_size(dir / photo.host_name, width, height)
                            ? std::to_string(width) + "x" + std::to_string(height)
                            : std::string("not a JPEG photo: the program shows it black");
    if (const auto when = month_of(photo.name)) {
        about += std::string("  photo of the month: ") + kMonths[when->month - 1] + " " + std::to_string(when->year);
        // Fields that are not all digits still give a month: say how it is read.
        const std::string fields = photo.name.substr(photo.name.size() - 8, 4);
        // VMR001.IMJ has 10 characters, so `fields` starts at index 2 and is "R001": the R brings
        // the note. X2612.IMJ gives "2612" and no note.
        if (!std::all_of(fields.begin(), fields.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            char read_as[8];
            std::snprintf(read_as, sizeof read_as, "%02d%02d", when->year % 100, when->month);
            about += std::string(" (\"") + fields + "\" reads as " + read_as + ")";
        }
    }
    if (photo.host_name != photo.name) about += "  (the file " + printable(photo.host_name) + ")";
    // 12 columns hold a full 8.3 name (8 + 1 + 3), and 11 hold "Photo - 001".
    std::printf("%-12s  %-11s  %s\n", photo.name.c_str(), display_name(photo.name).c_str(), about.c_str());
}

}  // namespace

int list_command(const std::vector<std::string>& args, const std::filesystem::path& default_dir) {
    if (args.size() > 1) {
        std::fputs("imj: list takes at most one DIR\n", stderr);
        return kExitUsage;
    }
    const std::filesystem::path dir = args.empty() ? default_dir : std::filesystem::path(args[0]);
    std::error_code error;
    // With an error_code, a missing path gives false instead of an exception.
    if (!std::filesystem::is_directory(dir, error)) {
        std::fprintf(stderr, "imj: %s is not a folder\n", printable(dir).c_str());
        return kExitFailed;
    }
    const auto catalogue = read_folder_catalogue(dir);
    if (!catalogue) {
        std::fprintf(stderr, "imj: cannot list %s\n", printable(dir).c_str());
        return kExitFailed;
    }
    // No photos is still a success, and the list of unshown files may follow.
    if (catalogue->shown.empty()) std::puts("no photos");
    for (const ShownPhoto& photo : catalogue->shown) print_photo(dir, photo);
    if (!catalogue->unshown.empty()) {
        std::puts("not shown:");
        for (const UnshownFile& file : catalogue->unshown) {
            std::printf("  %-12s  %s\n", printable(file.host_name).c_str(), printable(file.reason).c_str());
        }
    }
    return kExitOk;
}

}  // namespace imj
