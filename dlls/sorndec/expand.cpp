#include "expand.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "color_histogram.h"
#include "dib_layout.h"
#include "gray_dither.h"
#include "indexed_expand.h"
#include "jpeg_stream.h"
#include "median_cut.h"
#include "memory_limit.h"
#include "parallel_strips.h"
#include "row_pipeline.h"
#include "sorndec.h"

namespace sorndec {
namespace {

constexpr unsigned kBatch = JpegStream::kRowBatch;

// Whether the DIB and the stream's own buffers fit the limit; libjpeg gets what is left.
bool fits_in_memory(const JpegStream& stream, std::size_t dib_bytes) {
    return dib_bytes + JpegStream::own_bytes(stream.width()) <= memory_limit();
}

std::size_t jpeg_budget(const JpegStream& stream, std::size_t dib_bytes) {
    return memory_limit() - dib_bytes - JpegStream::own_bytes(stream.width());
}

// Decodes every row straight into the DIB, handing each batch on to `follower` (when set)
// for the work that follows the decoder.
std::int16_t decode_into_dib(JpegStream& stream, BYTE* block, const DibLayout& layout, AbortWatch& watch,
                             RowPipeline* follower) {
    BYTE* rows[kBatch];
    for (std::uint32_t y = 0; y < layout.height;) {
        const unsigned count = std::min<std::uint32_t>(kBatch, layout.height - y);
        for (unsigned i = 0; i < count; ++i) rows[i] = dib_row(block, layout, y + i);
        if (std::int16_t rc = stream.read_rows(rows, count); rc < 0) return rc;
        y += count;
        if (follower) follower->publish(y);
        if (watch.work(std::size_t{layout.width} * count / AbortWatch::kDecodedPixelsPerUnit))
            return SORNDEC_ERR_ABORTED;
    }
    if (std::int16_t rc = stream.finish(); rc < 0) return rc;
    if (follower) follower->finish();
    return SORNDEC_OK;
}

// --- mode 0: rows straight into the DIB, a palette from every 4th pixel of every 4th row
// (of every pixel of a small photo) --------------------------------------------------------

std::int16_t expand_true_color(JpegStream& stream, AbortWatch& watch, DibAllocator& allocator, Palette& palette) {
    const DibLayout layout = dib_layout(stream.width(), stream.height(), 24, 0);
    if (!fits_in_memory(stream, layout.total_bytes)) return SORNDEC_ERR_TOO_LARGE;
    if (std::int16_t rc = stream.start(OutputFormat::Bgr, jpeg_budget(stream, layout.total_bytes)); rc < 0) return rc;
    BYTE* block = allocator.allocate(layout.total_bytes);
    if (block == nullptr) return SORNDEC_ERR_NO_MEMORY;
    write_dib_header(block, layout);
    clear_row_padding(block, layout);
    // The palette's statistics take a sixteenth of the pixels, each batch as it arrives on
    // the decoding thread: too little work to be worth another thread's wake-ups.
    ColorHistogram histogram;
    const std::uint32_t step = std::size_t{layout.width} * layout.height <= kSmallPicture ? 1 : 4;
    RowPipeline sampler(
        [&](std::uint32_t first, unsigned count) {
            for (std::uint32_t y = first; y < first + count; ++y) {
                if (y % step == 0) histogram.add_bgr_row(dib_row(block, layout, y), layout.width, step);
            }
        },
        kBatch, false);
    if (std::int16_t rc = decode_into_dib(stream, block, layout, watch, &sampler); rc < 0) return rc;
    std::vector<ColorSample> samples = histogram.samples();
    if (!median_cut(samples, 256, watch, palette)) return SORNDEC_ERR_ABORTED;
    return SORNDEC_OK;
}

// --- mode 4: gray rows straight into the DIB, dithered to 16 grays as they arrive --------

std::int16_t expand_gray(JpegStream& stream, DWORD flags, AbortWatch& watch, DibAllocator& allocator,
                         Palette& palette) {
    const bool dithered = (flags & SORNDEC_DITHER) != 0;
    palette = gray_ramp(dithered ? GrayDither::kLevels : 256);
    // Every level counts when the pixels are the levels themselves.
    const Precision precision = dithered ? Precision::Fast : Precision::Full;
    const DibLayout layout = dib_layout(stream.width(), stream.height(), 8, palette.count);
    if (!fits_in_memory(stream, layout.total_bytes)) return SORNDEC_ERR_TOO_LARGE;
    if (std::int16_t rc = stream.start(OutputFormat::Gray, jpeg_budget(stream, layout.total_bytes), precision);
        rc < 0) {
        return rc;
    }
    BYTE* block = allocator.allocate(layout.total_bytes);
    if (block == nullptr) return SORNDEC_ERR_NO_MEMORY;
    write_dib_header(block, layout);
    clear_row_padding(block, layout);
    write_color_table(block + sizeof(BITMAPINFOHEADER), palette);
    if (!dithered) return decode_into_dib(stream, block, layout, watch, nullptr);
    // Dithering follows the decoder on a helper thread when a core is spare, a few rows
    // behind it; otherwise each batch as it arrives, on the decoding thread.
    GrayDither dither(layout.width);
    RowPipeline pipeline(
        [&](std::uint32_t first, unsigned count) {
            BYTE* band[GrayDither::kBand];
            for (unsigned done = 0; done < count; done += GrayDither::kBand) {
                const unsigned n = std::min(GrayDither::kBand, count - done);
                for (unsigned i = 0; i < n; ++i) band[i] = dib_row(block, layout, first + done + i);
                dither.map_rows(band, n);
            }
        },
        GrayDither::kBand, spare_helpers(1) > 0);
    return decode_into_dib(stream, block, layout, watch, &pipeline);
}

}  // namespace

bool flags_are_valid(DWORD flags) {
    const DWORD mode = flags & SORNDEC_MODE_MASK;
    return mode == SORNDEC_MODE_TRUE_COLOR || mode == SORNDEC_MODE_COLORS_236 || mode == SORNDEC_MODE_COLORS_16 ||
           mode == SORNDEC_MODE_GRAY;
}

std::int16_t expand_photo(const BYTE* data, std::size_t size, DWORD flags, AbortWatch& watch, DibAllocator& allocator,
                          Palette& palette) {
    if (!flags_are_valid(flags)) return SORNDEC_ERR_ARGUMENT;
    if (size == 0) return SORNDEC_ERR_EMPTY;
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return SORNDEC_ERR_NOT_JPEG;
    if (watch.check()) return SORNDEC_ERR_ABORTED;
    JpegStream stream(data, size, watch);
    if (std::int16_t rc = stream.read_header(); rc < 0) return rc;
    switch (flags & SORNDEC_MODE_MASK) {
        case SORNDEC_MODE_TRUE_COLOR: return expand_true_color(stream, watch, allocator, palette);
        case SORNDEC_MODE_COLORS_236:
            return expand_indexed(data, size, stream, flags, 236, 8, watch, allocator, palette);
        case SORNDEC_MODE_COLORS_16: return expand_indexed(data, size, stream, flags, 16, 4, watch, allocator, palette);
        default: return expand_gray(stream, flags, watch, allocator, palette);
    }
}

}  // namespace sorndec
