// imj on the worst inputs it may be given: each run as a child process, with the CPU time and
// the peak memory it took, and how it ended. Every input of at most 64 MiB should finish or
// be refused within 5 s of CPU and 1 GiB of memory.
//
//   imj_limits_bench [--imj=PATH] [--cpu_limit=SECONDS] [--limits]
//
// --imj measures another build of the tool (an older one, say); --cpu_limit stops a run
// that takes longer (default 300 s); --limits runs each within the 5 s of CPU and 1 GiB of
// address space it must keep to.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <png.h>

#include "hostile_inputs.h"
#include "test_photos.h"

namespace {

namespace fs = std::filesystem;
using imj_test::Bytes;

// One row of the table. The bytes come from a function rather than being stored, so a large input
// exists only while its own row is being prepared.
struct Input {
    const char* what;
    std::function<Bytes()> make;  // empty: `path` names the input as it is
    const char* path = nullptr;
    const char* size = "1920x1080";  // imj's --size
};

// What one child process used and how it ended: its exit code or the signal that killed it, then
// the start of its first error line, if there is one.
struct Outcome {
    double cpu_seconds = 0;
    long peak_mib = 0;
    std::string ending;
};

// A PNG of `width` x `height` mid-grey pixels, compressed to almost nothing: by default
// 16-bit RGBA, interlaced (the most memory a pixel of any PNG takes to read).
Bytes big_png(std::uint32_t width, std::uint32_t height, int bit_depth = 16, bool alpha = true) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng writes into memory here: it hands each finished piece to this callback, which gets
    // `out` back through the io pointer and appends to it.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
            bytes->insert(bytes->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, bit_depth, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // One row serves for the whole picture. At 8192 pixels of 16-bit RGBA it holds 8192 * 4 * 2 =
    // 65536 bytes. With 0x80 in each byte a 16-bit sample is 0x8080, the same in either byte
    // order, and alpha gets that value too.
    std::vector<std::uint8_t> row(std::size_t{width} * (alpha ? 4 : 3) * (bit_depth / 8), 0x80);
    // For Adam7 this returns 7, and libpng then expects the full image once per pass, picking out
    // the pixels that belong to the pass itself. A height of 8192 therefore means 57344 calls of
    // png_write_row.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Runs `imj add` on one input in a child process and waits for it. The limits are set between fork
// and exec: they carry over to the tool but leave this process, which builds the large inputs,
// unlimited. The output folder is emptied first, so no run finds the photos of the one before.
Outcome run(const std::string& imj, const fs::path& input, const char* size, const fs::path& out_dir, int cpu_limit,
            bool limits) {
    fs::remove_all(out_dir);
    fs::create_directories(out_dir);
    // Kept beside the output folder, not in it, so the tool sees an empty folder. The child
    // truncates it on opening, so an old message does not show up in the next row.
    const fs::path errors = out_dir.parent_path() / "stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        // Counts CPU seconds, not elapsed time. With the soft and hard limits equal, the kernel
        // ends the process by a signal, which shows in the table as "killed by".
        const rlimit cpu{static_cast<rlim_t>(cpu_limit), static_cast<rlim_t>(cpu_limit)};
        setrlimit(RLIMIT_CPU, &cpu);
        if (limits) {
            // 1 << 30 bytes is 1 GiB. This caps the address space mapped, not the memory in use,
            // so an allocation can be refused while the peak figure is still below 1024 MiB.
            const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
            setrlimit(RLIMIT_AS, &memory);
        }
        const int null = open("/dev/null", O_WRONLY);
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execl(imj.c_str(), imj.c_str(), "add", "--size", size, "--dir", out_dir.c_str(), input.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when exec fails, so "exit 127" in the table usually means a wrong path to
        // the tool. _exit skips the parent's exit handlers and the stdio buffers copied by fork.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child. The RUSAGE_CHILDREN totals would add up the CPU
    // time of earlier runs and keep the largest peak among them.
    wait4(child, &status, 0, &usage);
    Outcome outcome;
    outcome.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Linux gives ru_maxrss in KiB, so 524288 becomes 512 MiB.
    outcome.peak_mib = usage.ru_maxrss / 1024;
    std::ifstream in(errors);
    std::string first_line;
    std::getline(in, first_line);
    if (WIFSIGNALED(status)) {
        outcome.ending = std::string("killed by ") + strsignal(WTERMSIG(status));
    } else {
        outcome.ending = "exit " + std::to_string(WEXITSTATUS(status));
    }
    // Only the first line, cut to 90 characters, to keep each outcome on one row of the table.
    if (!first_line.empty()) outcome.ending += ": " + first_line.substr(0, 90);
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    std::string imj = IMJ_PATH;
    int cpu_limit = 300;
    bool limits = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("--imj=")) {
            imj = arg.substr(6);
        } else if (arg.starts_with("--cpu_limit=")) {
            cpu_limit = std::atoi(arg.c_str() + 12);
        } else if (arg == "--limits") {
            limits = true;
            // Options are read in order, so a --cpu_limit after --limits replaces the 5 seconds
            // while the memory cap stays.
            cpu_limit = 5;
        } else {
            std::fprintf(stderr, "usage: imj_limits_bench [--imj=PATH] [--cpu_limit=SECONDS] [--limits]\n");
            return 2;
        }
    }
    using imj_test::flat_jpeg;
    using imj_test::FlatJpeg;
    // The sizes sit near real boundaries. At 8 bytes a pixel, 8192 x 8192 in 16-bit RGBA is 512
    // MiB raw, and half the height is 256 MiB. 65500 is the longest side libjpeg accepts. 46000 x
    // 46000 is 2,116,000,000 pixels, which still fits a signed 32-bit count; 65500 x 65500 does
    // not.
    const Input inputs[] = {
        {"PNG claiming 30000 x 30000", [] { return imj_test::png_claiming(30000, 30000); }},
        {"PNG 8192 x 8192, 16-bit RGBA, interlaced", [] { return big_png(8192, 8192); }},
        {"PNG 8192 x 4096, 16-bit RGBA, interlaced", [] { return big_png(8192, 4096); }},
        {"PNG 8192 x 8192, 8-bit RGB, interlaced", [] { return big_png(8192, 8192, 8, false); }},
        {"PNG 8192 x 8192, 8-bit RGB, at full size", [] { return big_png(8192, 8192, 8, false); }, nullptr,
         "8192x8192"},
        {"PNG 1 x 65535, 16-bit RGBA", [] { return big_png(1, 65535); }},
        {"JPEG claiming 65500 x 65500, 200 bytes",
         [] {
             return flat_jpeg({65500, 65500, 1, false, 0, true, 200});
         }},
        {"JPEG 65500 x 65500 grey, whole",
         [] {
             return flat_jpeg({65500, 65500});
         }},
        {"JPEG 46000 x 46000 grey, whole",
         [] {
             return flat_jpeg({46000, 46000});
         }},
        {"JPEG 16384 x 16384 YCbCr 4:4:4, whole",
         [] {
             return flat_jpeg({16384, 16384, 3});
         }},
        {"JPEG 16384 x 16384 YCbCr 4:4:4, at half size",
         [] {
             return flat_jpeg({16384, 16384, 3});
         },
         nullptr, "8192x8192"},
        {"JPEG 8192 x 8192 YCbCr 4:4:4, scaled to 8191 wide",
         [] {
             return flat_jpeg({8192, 8192, 3});
         },
         nullptr, "8191x8192"},
        {"progressive JPEG claiming 65500 x 65500, 64 KiB",
         [] {
             return flat_jpeg({65500, 65500, 1, true, 0, true, 65536});
         }},
        {"progressive JPEG 2048 x 2048, 2000 scans",
         [] {
             return flat_jpeg({2048, 2048, 1, true, 2000});
         }},
        {"progressive JPEG 8192 x 8192, 2000 scans",
         [] {
             return flat_jpeg({8192, 8192, 1, true, 2000});
         }},
        {"progressive JPEG 16384 x 16384, 2000 scans",
         [] {
             return flat_jpeg({16384, 16384, 1, true, 2000});
         }},
        {"progressive JPEG 8192 x 8192, 31 scans",
         [] {
             return flat_jpeg({8192, 8192, 1, true, 30});
         }},
        {"progressive JPEG 8192 x 8192 YCbCr, 10 scans",
         [] {
             return flat_jpeg({8192, 8192, 3, true, 10});
         }},
        {"first 5,000 bytes of a 1920 x 1080 JPEG",
         [] {
             // Encoded whole and then cut, so the headers promise 1920 x 1080 while the image data
             // stops early.
             Bytes jpeg = sorndec_test::encode_jpeg(sorndec_test::synthetic_photo(1920, 1080));
             jpeg.resize(5000);
             return jpeg;
         }},
        {"/dev/zero", {}, "/dev/zero"},
    };
    // An array, not a pointer to a literal, because mkdtemp writes the chosen name over the X's.
    char templ[] = "/tmp/vmr-imj-limits-XXXXXX";
    if (mkdtemp(templ) == nullptr) return 1;
    const fs::path root = templ;
    std::printf("imj: %s\n%-46s %8s %8s %10s  %s\n", imj.c_str(), "input", "bytes", "CPU s", "peak MiB", "ending");
    for (const Input& input : inputs) {
        // An input with a path is read where it is and listed with 0 bytes, as for /dev/zero,
        // which never ends. The others take turns in one file.
        fs::path file = input.path != nullptr ? fs::path(input.path) : root / "input";
        std::uintmax_t size = 0;
        if (input.make) {
            // The bytes are freed at the end of this block, before run forks, and the temporary
            // stream has closed the file by then, so the child reads it complete.
            const Bytes bytes = input.make();
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            size = bytes.size();
        }
        const Outcome o = run(imj, file, input.size, root / "out", cpu_limit, limits);
        std::printf("%-46s %8ju %8.2f %10ld  %s\n", input.what, size, o.cpu_seconds, o.peak_mib, o.ending.c_str());
        // A run can take minutes; flushing shows its row as soon as it ends, even when the output
        // goes to a pipe.
        std::fflush(stdout);
    }
    // The error code keeps a failed clean-up from throwing. The program returns 0 however the runs
    // ended: the table is the result.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
