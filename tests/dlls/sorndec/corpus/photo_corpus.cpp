/*
 * Runs the external image tools and keeps each output as a numbered file in one folder. Tool calls
 * go through tool(), which takes a new path from fresh(), runs the command into it and throws on
 * failure. The cropping and encoding methods return that path, while djpeg and magick_view read
 * the file back as RGB pixels. The counter behind the names is the only state that changes, so
 * earlier outputs stay in place as input for later commands.
 */
#include "photo_corpus.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "tools.h"

namespace corpus {

Corpus::Corpus(std::filesystem::path dir) : dir_(std::move(dir)) {}

// The counter goes up before it is used, so the first "crop.jpg" of a Corpus becomes "1-crop.jpg"
// and a repeated stem still gets a new name.
std::filesystem::path Corpus::fresh(const std::string& stem) { return dir_ / (std::to_string(++made_) + "-" + stem); }

std::filesystem::path Corpus::tool(const std::vector<std::string>& argv, const std::string& stem,
                                   const std::filesystem::path& in) {
    const std::filesystem::path out = fresh(stem);
    const ToolResult result = run_tool(argv, out, in);
    if (result.exit_code != 0 && result.exit_code != 2) {
        std::string command;
        for (const std::string& a : argv) command += a + " ";
        throw std::runtime_error(command + "failed (" + std::to_string(result.exit_code) + "): " + result.errors);
    }
    return out;
}

std::filesystem::path Corpus::crop(const char* photo, int width, int height, int x, int y) {
    // For 160, 120, 1712, 736 this gives "160x120+1712+736". jpegtran cuts on whole blocks, and an
    // offset off that grid would move the corner and change the size of the piece.
    const std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                                 std::to_string(y);
    const auto piece = tool({ToolNames::kJpegtran, "-crop", geometry, (photo_folder() / photo).string()}, "crop.jpg");
    return tool({ToolNames::kDjpeg, piece.string()}, "crop.ppm");
}

std::filesystem::path Corpus::cjpeg(const std::filesystem::path& ppm, const std::vector<std::string>& options) {
    std::vector<std::string> argv = {ToolNames::kCjpeg};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(ppm.string());
    return tool(argv, "cjpeg.jpg");
}

std::filesystem::path Corpus::cjpeg(const RgbImage& image, const std::vector<std::string>& options) {
    const std::filesystem::path ppm = fresh("picture.ppm");
    write_ppm(image, ppm);
    return cjpeg(ppm, options);
}

RgbImage Corpus::djpeg(const std::filesystem::path& jpeg, const std::vector<std::string>& options) {
    std::vector<std::string> argv = {ToolNames::kDjpeg};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(jpeg.string());
    const auto out = tool(argv, "djpeg.pnm");
    auto image = read_pnm(out);
    // tool() accepts exit code 2, so the output is checked here as well: read_pnm gives nothing
    // for a file it cannot parse.
    if (!image) throw std::runtime_error("djpeg wrote no picture for " + jpeg.string());
    return *image;
}

std::filesystem::path Corpus::magick(const std::vector<std::string>& args, const std::string& format) {
    std::vector<std::string> argv = {ToolNames::kMagick};
    argv.insert(argv.end(), args.begin(), args.end());
    // With "-" as the file name there is no extension to choose the format, so the prefix must
    // name it, as in "PNG24:-".
    argv.push_back(format + ":-");
    return tool(argv, "magick." + format);
}

RgbImage Corpus::magick_view(const std::filesystem::path& file) {
    // The order matters: the background has to be set before "-alpha remove" blends against it,
    // and "-alpha off" then drops the channel.
    const auto out = magick(
        {file.string(), "-auto-orient", "-background", "white", "-alpha", "remove", "-alpha", "off", "-depth", "8"},
        "ppm");
    auto image = read_pnm(out);
    if (!image) throw std::runtime_error("ImageMagick wrote no picture for " + file.string());
    return *image;
}

std::filesystem::path Corpus::save(const std::string& stem, const Bytes& bytes) {
    const std::filesystem::path path = fresh(stem);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

Bytes Corpus::load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace corpus
