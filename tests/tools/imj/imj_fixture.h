// imj run as users run it, in a fresh folder of its own for each test.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "test_photos.h"

namespace imj_test {

using sorndec_test::RgbImage;

// Starts imj as a child process against a scratch folder and hands back its exit code, the signal
// that ended it and its output. SetUp makes the folder with an empty "photos" inside. Tests put
// their inputs in the root with the write methods, start imj through run() or imj(), then look at
// the result with names(), read() and decoded(). Both ways of starting imj wait for it to end and
// reuse the same stderr.txt in the root, so its text is copied into the ToolRun before the next
// run overwrites it.
struct ToolRun {
    int exit_code = -1;  // -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;

    // The lines of standard error.
    std::size_t error_lines() const { return static_cast<std::size_t>(std::count(err.begin(), err.end(), '\n')); }
};

// 5 s of CPU and 1 GiB of address space: what any input of at most 64 MiB must stay within.
// The sanitizers' shadow memory needs far more address space than that, so their builds
// keep only the CPU limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// imj or a test opens it. An existing file of that name is emptied first.
inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ImjTool : public ::testing::Test {
protected:
    // root and photos are empty paths until this has run, so a derived fixture with a SetUp of its
    // own must call this one first.
    void SetUp() override {
        root = scratch.path();
        photos = root / "photos";
        std::filesystem::create_directories(photos);
    }

    // Goes through the shell, which splits and expands `args`: a name with spaces needs quotes
    // here, while run() passes each argument untouched. popen gives one stream only, so standard
    // error takes the way through a file. `signal` is not filled in and stays 0.
    ToolRun imj(const std::string& args) const {
        const std::filesystem::path err = root / "stderr.txt";
        const std::string command = std::string(IMJ_PATH) + " " + args + " 2>" + err.string();
        ToolRun run;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.out += buffer;
        // The pipe has been read to its end by now, so imj cannot be stuck on a full one. pclose
        // waits for the command, which makes stderr.txt complete before it is read.
        const int status = ::pclose(pipe);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = read(err);
        return run;
    }

    // imj with `args` as they are (no shell). A run still going after 20 s (waiting on
    // something for ever) is ended by SIGALRM; a `limited` one runs within 5 s of CPU and
    // 1 GiB of address space.
    ToolRun run(const std::vector<std::string>& args, bool limited = false) const {
        const std::filesystem::path out = root / "stdout.txt";
        const std::filesystem::path err = root / "stderr.txt";
        const pid_t child = ::fork();
        if (child == 0) {
            if (limited) {
                // Set between fork and exec, so the limits bind imj and not the test program; they
                // and the alarm below carry over the exec. Using up the 5 s ends imj by a signal,
                // which shows as exit_code -1.
                const rlimit cpu{5, 5};
                ::setrlimit(RLIMIT_CPU, &cpu);
                if (kLimitAddressSpace) {
                    // 1 << 30 is 1,073,741,824 bytes. Going past it makes allocations fail rather
                    // than killing the process, so what imj then does shows in its exit code and
                    // message.
                    const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
                    ::setrlimit(RLIMIT_AS, &memory);
                }
            }
            ::alarm(20);
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            // The pointers borrow from `args`, which the child keeps until execv replaces it. If
            // execv fails, _exit leaves with 127 without running the test program's exit handlers
            // or flushing its copied buffers a second time.
            std::vector<char*> argv{const_cast<char*>(IMJ_PATH)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            ::execv(IMJ_PATH, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ToolRun result;
        // A refusal gives exit_code 1 and signal 0; a run ended by the alarm gives -1 and SIGALRM.
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        result.out = read(out);
        result.err = read(err);
        return result;
    }

    // A file that cannot be opened reads as an empty string.
    static std::string read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Writes to the root, not to photos, so names() does not count it. Orientation 0 means no Exif
    // segment at all.
    std::filesystem::path write_jpeg(const std::string& name, const RgbImage& image, int orientation = 0) const {
        std::vector<std::uint8_t> jpeg = sorndec_test::encode_jpeg(image, {.quality = 95});
        if (orientation != 0) {
            // APP1 "Exif": a little-endian TIFF header and one IFD entry, the orientation.
            const std::uint8_t exif[] = {0xFF,
                                         0xE1,
                                         0x00,
                                         0x22,
                                         'E',
                                         'x',
                                         'i',
                                         'f',
                                         0,
                                         0,
                                         'I',
                                         'I',
                                         42,
                                         0,
                                         8,
                                         0,
                                         0,
                                         0,
                                         1,
                                         0,
                                         0x12,
                                         0x01,
                                         3,
                                         0,
                                         1,
                                         0,
                                         0,
                                         0,
                                         static_cast<std::uint8_t>(orientation),
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0,
                                         0};
            // The segment goes right after the two bytes of the start marker. Its length field,
            // 0x22 = 34, counts itself but not the FF E1: 2 + 6 for "Exif" and two zeros + 8 of
            // TIFF header + 2 of entry count + 12 for the entry + 4 for the next-IFD offset.
            jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
        }
        const std::filesystem::path path = root / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        return path;
    }

    // libpng's simplified API wants the struct zeroed and its version set. The row stride of 0
    // says that the rows are packed without padding.
    std::filesystem::path write_png(const std::string& name, const RgbImage& image) const {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image.width);
        png.height = static_cast<png_uint_32>(image.height);
        png.format = PNG_FORMAT_RGB;
        const std::filesystem::path path = root / name;
        EXPECT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr));
        return path;
    }

    // `name` is looked up in photos, where imj puts its results, unlike the names given to the
    // write methods.
    RgbImage decoded(const std::string& name) const {
        const std::string bytes = read(photos / name);
        return sorndec_test::decode_reference(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }

    // The host names in the photos folder, in byte order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(photos)) out.push_back(entry.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Lets fixtures in other namespaces call write_bytes unqualified. The qualified name inside is
    // needed: a plain write_bytes would find this member and recurse.
    static void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        imj_test::write_bytes(path, bytes);
    }

    vmr_test::TempDir scratch{"vmr-imj"};
    std::filesystem::path root;
    std::filesystem::path photos;
};

}  // namespace imj_test
