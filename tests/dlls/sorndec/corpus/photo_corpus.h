// The conformance corpus: the kinds of JPEG and PNG file that real cameras and tools make,
// made at test time from crops of the sample photographs with Debian's tools (and, where
// no tool writes a kind, by editing a file one of them wrote). Nothing of it is committed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "jpeg_edit.h"
#include "pnm.h"

namespace corpus {

enum class Outcome {
    Decodes,      // a whole picture
    Truncated,    // the data ends before the last row
    Unsupported,  // a kind of JPEG the decoder does not read
};

struct JpegKind {
    std::string name;
    std::filesystem::path file;
    Outcome outcome = Outcome::Decodes;
    bool grey = false;            // every pixel grey
    bool djpeg_quantises = true;  // false for CMYK and YCCK: djpeg neither quantises nor greys them
    int orientation = 1;          // the Exif orientation it carries
};

struct PngKind {
    std::string name;
    std::filesystem::path file;
};

// The 8192 x 8192 photos of the size limits.
enum class BigKind { Baseline420, Progressive444, ProgressiveCmyk };

class Corpus {
public:
    // `dir` must exist; everything is made inside it.
    explicit Corpus(std::filesystem::path dir);

    // Each throws std::runtime_error, with what the tool said, when a tool fails.
    std::vector<JpegKind> jpeg_kinds();
    std::vector<PngKind> png_kinds();
    std::filesystem::path big_jpeg(BigKind kind);

    // djpeg's decode of `jpeg` with `options` (-colors N, -grayscale, ...), as RGB.
    RgbImage djpeg(const std::filesystem::path& jpeg, const std::vector<std::string>& options = {});
    // How ImageMagick shows `file`: turned upright, transparent parts on white, 8-bit RGB.
    RgbImage magick_view(const std::filesystem::path& file);
    // `image` encoded by cjpeg with `options`.
    std::filesystem::path cjpeg(const RgbImage& image, const std::vector<std::string>& options);

    std::filesystem::path save(const std::string& stem, const Bytes& bytes);
    static Bytes load(const std::filesystem::path& path);

private:
    std::filesystem::path fresh(const std::string& stem);
    // Runs a tool into a fresh file; exit codes 0 and 2 (warnings only) count as success.
    std::filesystem::path tool(const std::vector<std::string>& argv, const std::string& stem,
                               const std::filesystem::path& in = {});
    std::filesystem::path cjpeg(const std::filesystem::path& ppm, const std::vector<std::string>& options);
    // A crop of a sample photograph as a PPM; x and y on its 16-pixel grid.
    std::filesystem::path crop(const char* photo, int width, int height, int x, int y);
    std::filesystem::path magick(const std::vector<std::string>& args, const std::string& format);
    std::filesystem::path png_with_colour_chunk(const std::filesystem::path& png, const std::string& chunk);

    std::filesystem::path dir_;
    int made_ = 0;
};

}  // namespace corpus
