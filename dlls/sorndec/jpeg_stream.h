// One JFIF stream being decoded by libjpeg-turbo, with its errors, warnings and progress
// turned into results: nothing is printed, nothing ends the process, and the abort watch
// gets its say at every progress step (progressive files do most work before any row).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <windows.h>

#include <jpeglib.h>
#include <jerror.h>
// libjpeg's own TRUE and FALSE macros would shadow the Win16 constants.
#undef TRUE
#undef FALSE

#include "abort_watch.h"
#include "jpeg_trap.h"

namespace sorndec {

enum class OutputFormat { Bgr, Rgb, Gray };

// Full: libjpeg's accurate IDCT and smooth chroma upsampling. Fast: its fast IDCT and plain
// upsampling, for output that is dithered to a palette anyway, where the difference (well
// under a level) drowns in the dither's own error.
enum class Precision { Full, Fast };

class JpegStream {
public:
    JpegStream(const BYTE* data, std::size_t size, AbortWatch& watch);
    ~JpegStream();
    JpegStream(const JpegStream&) = delete;
    JpegStream& operator=(const JpegStream&) = delete;

    // Each step returns SORNDEC_OK or a negative SORNDEC_ERR_ code.
    [[nodiscard]] std::int16_t read_header();
    // `memory_budget`: what libjpeg may allocate for itself (coefficients of progressive
    // files). `passes` 2 lets the rows be read twice; it needs a file of several scans.
    [[nodiscard]] std::int16_t start(OutputFormat format, std::size_t memory_budget,
                                     Precision precision = Precision::Full, unsigned passes = 1);
    // Decodes the next `count` rows (count <= rows left) into `rows`.
    [[nodiscard]] std::int16_t read_rows(BYTE* const* rows, unsigned count);
    // After the last row of the first pass: back to the first row for the second.
    [[nodiscard]] std::int16_t rewind();
    [[nodiscard]] std::int16_t finish();

    std::uint32_t width() const { return cinfo_.image_width; }
    std::uint32_t height() const { return cinfo_.image_height; }
    unsigned next_row() const { return cinfo_.output_scanline; }
    // One component: every pixel is grey.
    bool is_gray() const { return cinfo_.jpeg_color_space == JCS_GRAYSCALE; }
    bool has_several_scans() const;
    // What libjpeg holds while it decodes a file of several scans: every coefficient of the
    // picture, 2 bytes a sample, MCU padding included. 0 for a file of one scan.
    std::size_t coefficient_bytes() const;
    // What start() itself needs beside libjpeg, for a picture `width` wide.
    static std::size_t own_bytes(std::uint32_t width);

    // Rows per read_rows call that keep libjpeg from copying through its own buffer.
    static constexpr unsigned kRowBatch = 16;

    // libjpeg calls back into these; the error trap comes first so that cinfo->err leads
    // back to the whole record.
    struct Trap {
        jpeg_trap::Trap base;
        jpeg_progress_mgr progress{};
        jpeg_source_mgr source{};
        std::int16_t code = 0;
        bool header_read = false;  // before it, the data running out is always a truncation
        bool ran_out = false;      // the file ended before its end marker
        unsigned first_scans = 0;  // bit per component: the first scan of its coefficients began
        AbortWatch* watch = nullptr;
    };

private:
    void absorb_input();
    [[nodiscard]] std::int16_t read_rows_raw(BYTE* const* rows, unsigned count);

    jpeg_decompress_struct cinfo_{};
    Trap trap_{};
    OutputFormat format_ = OutputFormat::Rgb;
    bool buffered_ = false;
    // Adobe CMYK rows as libjpeg gives them, before they become RGB.
    std::vector<BYTE> cmyk_;
};

}  // namespace sorndec
