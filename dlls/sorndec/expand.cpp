#include "expand.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "color_dither.h"
#include "color_histogram.h"
#include "dib_layout.h"
#include "gray_dither.h"
#include "jpeg_stream.h"
#include "median_cut.h"
#include "palette_refine.h"
#include "parallel_strips.h"
#include "row_pipeline.h"
#include "sorndec.h"

namespace sorndec {
namespace {

constexpr unsigned kBatch = JpegStream::kRowBatch;

bool fits_in_memory(std::size_t bytes) { return bytes <= SORNDEC_MAX_MEMORY; }

std::size_t jpeg_budget(std::size_t ours) { return SORNDEC_MAX_MEMORY - ours; }

// Decodes every row straight into the DIB, handing each batch on to `follower` (when set)
// for the work that goes on beside the decoder.
std::int16_t decode_into_dib(JpegStream& stream, BYTE* block, const DibLayout& layout, AbortWatch& watch,
                             RowPipeline* follower) {
    BYTE* rows[kBatch];
    for (std::uint32_t y = 0; y < layout.height;) {
        const unsigned count = std::min<std::uint32_t>(kBatch, layout.height - y);
        for (unsigned i = 0; i < count; ++i) rows[i] = dib_row(block, layout, y + i);
        if (std::int16_t rc = stream.read_rows(rows, count); rc < 0) return rc;
        y += count;
        if (follower) follower->publish(y);
        if (watch.work(std::size_t{layout.width} * count / AbortWatch::kDecodedPixelsPerUnit)) return SORNDEC_ERR_ABORTED;
    }
    if (std::int16_t rc = stream.finish(); rc < 0) return rc;
    if (follower) follower->finish();
    return SORNDEC_OK;
}

// --- mode 0: rows straight into the DIB, a palette from every 4th pixel of every 4th row --

std::int16_t expand_true_color(JpegStream& stream, AbortWatch& watch, DibAllocator& allocator, Palette& palette) {
    const DibLayout layout = dib_layout(stream.width(), stream.height(), 24, 0);
    if (!fits_in_memory(layout.total_bytes)) return SORNDEC_ERR_TOO_LARGE;
    if (std::int16_t rc = stream.start(OutputFormat::Bgr, jpeg_budget(layout.total_bytes)); rc < 0) return rc;
    BYTE* block = allocator.allocate(layout.total_bytes);
    if (block == nullptr) return SORNDEC_ERR_NO_MEMORY;
    write_dib_header(block, layout);
    clear_row_padding(block, layout);
    // The palette's statistics follow the decoder on a second thread, a few rows behind it.
    ColorHistogram histogram;
    RowPipeline sampler(
        [&](std::uint32_t first, unsigned count) {
            for (std::uint32_t y = first; y < first + count; ++y) {
                if (y % 4 == 0) histogram.add_bgr_row(dib_row(block, layout, y), layout.width, 4);
            }
        },
        kBatch, spare_cores());
    if (std::int16_t rc = decode_into_dib(stream, block, layout, watch, &sampler); rc < 0) return rc;
    std::vector<ColorSample> samples = histogram.samples();
    if (!median_cut(samples, 256, watch, palette)) return SORNDEC_ERR_ABORTED;
    return SORNDEC_OK;
}

// --- modes 2 and 3: decode to RGB, choose colours, then map every row into the DIB -------

std::int16_t expand_indexed(JpegStream& stream, DWORD flags, unsigned max_colors, WORD bit_count, AbortWatch& watch,
                            DibAllocator& allocator, Palette& palette) {
    const std::uint32_t width = stream.width();
    const std::uint32_t height = stream.height();
    const std::size_t rgb_stride = std::size_t{width} * 3;
    const std::size_t rgb_bytes = rgb_stride * height;
    const DibLayout largest = dib_layout(width, height, bit_count, max_colors);
    if (!fits_in_memory(rgb_bytes + largest.total_bytes)) return SORNDEC_ERR_TOO_LARGE;
    if (std::int16_t rc = stream.start(OutputFormat::Rgb, jpeg_budget(rgb_bytes + largest.total_bytes), Precision::Fast); rc < 0) {
        return rc;
    }
    std::unique_ptr<BYTE[]> rgb(new (std::nothrow) BYTE[rgb_bytes]);
    if (!rgb) return SORNDEC_ERR_NO_MEMORY;

    const bool photo_palette = (flags & SORNDEC_PHOTO_PALETTE) != 0;
    ColorHistogram histogram;
    BYTE* rows[kBatch];
    for (std::uint32_t y = 0; y < height;) {
        const unsigned count = std::min<std::uint32_t>(kBatch, height - y);
        for (unsigned i = 0; i < count; ++i) rows[i] = rgb.get() + (y + i) * rgb_stride;
        if (std::int16_t rc = stream.read_rows(rows, count); rc < 0) return rc;
        if (photo_palette) {
            for (unsigned i = 0; i < count; ++i) {
                if ((y + i) % 2 == 0) histogram.add_rgb_row(rows[i], width, 2);
            }
        }
        y += count;
        if (watch.work(std::size_t{width} * count / AbortWatch::kDecodedPixelsPerUnit)) return SORNDEC_ERR_ABORTED;
    }
    if (std::int16_t rc = stream.finish(); rc < 0) return rc;

    if (photo_palette) {
        std::vector<ColorSample> samples = histogram.samples();
        if (!median_cut(samples, max_colors, watch, palette)) return SORNDEC_ERR_ABORTED;
        // Few colours gain most from the refinement, and cost least per pass.
        const unsigned passes = max_colors <= 16 ? 8 : 3;
        if (!refine_palette(samples, passes, watch, palette)) return SORNDEC_ERR_ABORTED;
    } else {
        palette = max_colors <= 16 ? vga_palette() : cube_palette();
    }
    if (palette.count == 0) palette.colors[palette.count++] = Rgb{};

    const DibLayout layout = dib_layout(width, height, bit_count, palette.count);
    BYTE* block = allocator.allocate(layout.total_bytes);
    if (block == nullptr) return SORNDEC_ERR_NO_MEMORY;
    write_dib_header(block, layout);
    clear_row_padding(block, layout);
    write_color_table(block + sizeof(BITMAPINFOHEADER), palette);

    const Diffusion diffusion = (flags & SORNDEC_DITHER) != 0 ? Diffusion::FloydSteinberg : Diffusion::None;
    const InverseMap map(palette);
    StripWork strips;
    strips.units_per_row = 2 * std::size_t{width};  // diffusion costs about twice what decoding does
    strips.map = [&](std::uint32_t first, std::uint32_t end, const std::atomic<bool>& stop,
                     std::atomic<std::uint32_t>& rows_done, const std::function<void()>* after_batch) {
        ColorDither dither(width, palette, map, diffusion);
        // 4-bit rows are mapped into whole bytes first, then packed.
        std::vector<BYTE> unpacked(bit_count == 4 ? std::size_t{width} * kBatch : 0);
        const BYTE* in[kBatch];
        BYTE* out[kBatch];
        for (std::uint32_t y = first; y < end;) {
            if (stop) return false;
            // One band of diffusion at a time, so that a stop is seen within a fraction of a ms.
            const unsigned count = std::min<std::uint32_t>(kSweepRows, end - y);
            for (unsigned i = 0; i < count; ++i) {
                in[i] = rgb.get() + (y + i) * rgb_stride;
                out[i] = bit_count == 8 ? dib_row(block, layout, y + i) : unpacked.data() + std::size_t{i} * width;
            }
            dither.map_rows(in, out, count);
            if (bit_count == 4) {
                for (unsigned i = 0; i < count; ++i) pack_nibbles(out[i], width, dib_row(block, layout, y + i));
            }
            y += count;
            rows_done += count;
            if (after_batch != nullptr) (*after_batch)();
        }
        return true;
    };
    // Strips of about 64 rows, whatever the machine, so that a photo always comes out the same.
    const unsigned strip_count = std::max(1u, height / 64);
    if (!map_in_strips(height, strip_count, strips, watch)) {
        return watch.stopped() ? SORNDEC_ERR_ABORTED : SORNDEC_ERR_NO_MEMORY;
    }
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
    if (!fits_in_memory(layout.total_bytes)) return SORNDEC_ERR_TOO_LARGE;
    if (std::int16_t rc = stream.start(OutputFormat::Gray, jpeg_budget(layout.total_bytes), precision); rc < 0) return rc;
    BYTE* block = allocator.allocate(layout.total_bytes);
    if (block == nullptr) return SORNDEC_ERR_NO_MEMORY;
    write_dib_header(block, layout);
    clear_row_padding(block, layout);
    write_color_table(block + sizeof(BITMAPINFOHEADER), palette);
    // Dithering follows the decoder on a second thread, a few rows behind it.
    GrayDither dither(layout.width);
    std::optional<RowPipeline> pipeline;
    if (dithered) {
        pipeline.emplace(
            [&](std::uint32_t first, unsigned count) {
                BYTE* band[GrayDither::kBand];
                for (unsigned done = 0; done < count; done += GrayDither::kBand) {
                    const unsigned n = std::min(GrayDither::kBand, count - done);
                    for (unsigned i = 0; i < n; ++i) band[i] = dib_row(block, layout, first + done + i);
                    dither.map_rows(band, n);
                }
            },
            GrayDither::kBand, spare_cores());
    }
    return decode_into_dib(stream, block, layout, watch, pipeline ? &*pipeline : nullptr);
}

}  // namespace

bool flags_are_valid(DWORD flags) {
    const DWORD mode = flags & SORNDEC_MODE_MASK;
    return mode == SORNDEC_MODE_TRUE_COLOR || mode == SORNDEC_MODE_COLORS_236 || mode == SORNDEC_MODE_COLORS_16 ||
           mode == SORNDEC_MODE_GRAY;
}

std::int16_t expand_photo(const BYTE* data, std::size_t size, DWORD flags, AbortWatch& watch,
                          DibAllocator& allocator, Palette& palette) {
    if (!flags_are_valid(flags)) return SORNDEC_ERR_ARGUMENT;
    if (size == 0) return SORNDEC_ERR_EMPTY;
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return SORNDEC_ERR_NOT_JPEG;
    if (watch.check()) return SORNDEC_ERR_ABORTED;
    JpegStream stream(data, size, watch);
    if (std::int16_t rc = stream.read_header(); rc < 0) return rc;
    switch (flags & SORNDEC_MODE_MASK) {
        case SORNDEC_MODE_TRUE_COLOR: return expand_true_color(stream, watch, allocator, palette);
        case SORNDEC_MODE_COLORS_236: return expand_indexed(stream, flags, 236, 8, watch, allocator, palette);
        case SORNDEC_MODE_COLORS_16: return expand_indexed(stream, flags, 16, 4, watch, allocator, palette);
        default: return expand_gray(stream, flags, watch, allocator, palette);
    }
}

}  // namespace sorndec
