/*
 * Computes a picture from its size alone, compresses it into a byte vector and decodes such
 * vectors again with libjpeg, either to full colour or gray or through a limited palette. Both
 * decodes start from one reader object that owns the libjpeg state, and the PSNR then puts a
 * number on the difference between two pictures. libjpeg's standard error handler serves
 * throughout, so a fatal error in it ends the process and no function here returns a failure.
 */
#include "test_photos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace sorndec_test {

RgbImage synthetic_photo(int width, int height) {
    RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The fixed seed and unsigned wrap-around give the same grain on every run, so equal
            // sizes yield equal pixels.
            noise = noise * 1103515245u + 12345u;
            // Four bits, 0 to 15, shifted down to -8 to 7; one value serves all three channels, so
            // the grain changes brightness and not hue.
            const int grain = static_cast<int>((noise >> 16) & 15) - 8;
            const double fx = static_cast<double>(x) / width;
            const double fy = static_cast<double>(y) / height;
            int r = static_cast<int>(255 * fx);
            int g = static_cast<int>(200 * fy + 40 * std::sin(fx * 12));
            int b = static_cast<int>(128 + 100 * std::sin((fx + fy) * 7));
            // A red disc and a dark square: flat colours next to the gradients.
            const double dx = fx - 0.3;
            const double dy = fy - 0.4;
            if (dx * dx + dy * dy < 0.02) {
                r = 220, g = 30, b = 40;
            } else if (fx > 0.6 && fx < 0.8 && fy > 0.55 && fy < 0.85) {
                r = 20, g = 25, b = 30;
            }
            auto* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            // The sums can leave the byte range: green reaches about -40 in the top row where the
            // sine is -1, and would wrap to a bright value without the clamp.
            p[0] = static_cast<std::uint8_t>(std::clamp(r + grain, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(g + grain, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(b + grain, 0, 255));
        }
    }
    return image;
}

// If both gray and cmyk are set, gray wins.
std::vector<std::uint8_t> encode_jpeg(const RgbImage& image, const JpegOptions& options) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and leaves it to the caller, hence
    // the free at the end.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = options.gray ? 1 : (options.cmyk ? 4 : 3);
    cinfo.in_color_space = options.gray ? JCS_GRAYSCALE : (options.cmyk ? JCS_CMYK : JCS_RGB);
    // The defaults depend on in_color_space and overwrite the coding parameters, so quality,
    // arithmetic coding and progression have to be set after this call.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    if (options.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // Four bytes a pixel is the widest case, CMYK; the other formats fill only the front of the
    // row.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* source = &image.pixels[static_cast<std::size_t>(cinfo.next_scanline) * image.width * 3];
        if (options.gray) {
            for (int x = 0; x < image.width; ++x) {
                // The weights add up to 1000, so white stays 255; the disc's 220, 30, 40 without
                // grain gives 87950 / 1000 = 87.
                row[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(
                    (source[3 * x] * 299 + source[3 * x + 1] * 587 + source[3 * x + 2] * 114) / 1000);
            }
        } else if (options.cmyk) {
            // Inverted inks with K full: C, M, Y hold R, G, B as they are.
            for (int x = 0; x < image.width; ++x) {
                std::copy(source + 3 * x, source + 3 * x + 3, &row[static_cast<std::size_t>(x) * 4]);
                row[static_cast<std::size_t>(x) * 4 + 3] = 255;
            }
        } else {
            std::copy(source, source + static_cast<std::size_t>(image.width) * 3, row.begin());
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only once jpeg_finish_compress has flushed the output.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

namespace {

// libjpeg reading a photo from memory, its header read, as every reference decode starts.
struct ReferenceReader {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};

    explicit ReferenceReader(const std::vector<std::uint8_t>& jpeg) {
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&cinfo);
        // libjpeg keeps a pointer into the vector and copies nothing, so the JPEG bytes must
        // outlive the reader.
        jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
        jpeg_read_header(&cinfo, TRUE);
    }
    ~ReferenceReader() { jpeg_destroy_decompress(&cinfo); }
    // cinfo.err points at this object's own errors member; a copy would point into the original
    // and destroy the same libjpeg state twice.
    ReferenceReader(const ReferenceReader&) = delete;
    ReferenceReader& operator=(const ReferenceReader&) = delete;
};

}  // namespace

RgbImage decode_reference(const std::vector<std::uint8_t>& jpeg, bool gray) {
    ReferenceReader reader(jpeg);
    jpeg_decompress_struct& cinfo = reader.cinfo;
    // Reading the header chose a default output format, so the override belongs between that and
    // jpeg_start_decompress, which also fixes the output size used below.
    cinfo.out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const int channels = gray ? 1 : 3;
    RgbImage image{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), {}};
    // Gray output is packed at one byte a pixel, although the struct is otherwise RGB.
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * channels);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {&image.pixels[static_cast<std::size_t>(cinfo.output_scanline) * image.width * channels]};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return image;
}

RgbImage decode_quantized_reference(const std::vector<std::uint8_t>& jpeg, int colors) {
    ReferenceReader reader(jpeg);
    jpeg_decompress_struct& cinfo = reader.cinfo;
    cinfo.out_color_space = JCS_RGB;
    cinfo.quantize_colors = TRUE;
    cinfo.two_pass_quantize = TRUE;
    cinfo.dither_mode = JDITHER_FS;
    cinfo.desired_number_of_colors = colors;
    // With two-pass quantisation this call already reads the whole picture to choose the palette;
    // the scanlines that follow hold one palette index a pixel.
    jpeg_start_decompress(&cinfo);
    RgbImage image{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), {}};
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(image.width));
    while (cinfo.output_scanline < cinfo.output_height) {
        const std::size_t y = cinfo.output_scanline;
        JSAMPROW rows[1] = {indices.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
        for (int x = 0; x < image.width; ++x) {
            for (int k = 0; k < 3; ++k) {
                // The colour map is indexed by channel first, then by palette entry.
                image.pixels[(y * image.width + x) * 3 + k] = cinfo.colormap[k][indices[static_cast<std::size_t>(x)]];
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    return image;
}

// The loop runs over the samples of a, so b must hold at least as many. If every sample differs by
// 5, the mean square is 25 and the result 10 * log10(65025 / 25), about 34.2 dB; identical
// pictures give infinity.
double psnr(const RgbImage& a, const RgbImage& b) {
    double squares = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const double d = static_cast<double>(a.pixels[i]) - b.pixels[i];
        squares += d * d;
    }
    const double mse = squares / static_cast<double>(a.pixels.size());
    return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

std::string as_string(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace sorndec_test
