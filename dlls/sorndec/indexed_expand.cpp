/*
 * Decodes a JPEG into a DIB of palette indices in two passes: the first reads the rows and, for a
 * photo palette, counts their colours or gray levels; the second writes the indices. Memory is
 * planned before the first pass, since the plan decides whether its rows are kept. The palette and
 * then the DIB are made between the passes, because the colour table's size depends on the number
 * of entries. A colour photo whose histogram is all gray leaves before a DIB is allocated and is
 * decoded afresh by the gray path.
 */
#include "indexed_expand.h"

#include <algorithm>
#include <optional>

#include "color_dither.h"
#include "color_histogram.h"
#include "dib_layout.h"
#include "gray_level_dither.h"
#include "gray_palette.h"
#include "median_cut.h"
#include "memory_limit.h"
#include "nearest_color.h"
#include "palette_refine.h"
#include "sorndec.h"
#include "two_passes.h"

namespace sorndec {
namespace {

bool is_small(const JpegStream& stream) { return std::size_t{stream.width()} * stream.height() <= kSmallPicture; }

struct MemoryPlan {
    bool keep_rows = true;
    // What the limit leaves once our own buffers are counted; the first pass takes it as libjpeg's
    // budget.
    std::size_t jpeg_budget = 0;
};

// Keeps the first pass's rows when they fit beside the DIB and what libjpeg holds; a file
// of one scan has no coefficients to go over again, so its rows are always kept. Nullopt
// when the decode cannot fit the limit.
std::optional<MemoryPlan> plan_memory(const JpegStream& stream, unsigned pixel_bytes, std::size_t dib_bytes) {
    const std::size_t limit = memory_limit();
    const std::uint32_t w = stream.width();
    const std::uint32_t h = stream.height();
    const std::size_t jpeg = stream.coefficient_bytes() + libjpeg_row_bytes(w);
    const std::size_t ours_keeping = dib_bytes + JpegStream::own_bytes(w) +
                                     TwoPasses::row_bytes(w, h, pixel_bytes, true);
    MemoryPlan plan;
    // With a limit of 100, 70 for our side with rows kept and 50 for libjpeg, 120 is too much, so
    // a file of several scans gives up its rows. If our side then needs 40, libjpeg's budget is
    // 60.
    plan.keep_rows = !stream.has_several_scans() || ours_keeping + jpeg <= limit;
    const std::size_t ours = plan.keep_rows ? ours_keeping
                                            : dib_bytes + JpegStream::own_bytes(w) +
                                                  TwoPasses::row_bytes(w, h, pixel_bytes, false);
    // Only our own share can refuse the picture. The check also keeps the unsigned subtraction
    // below from wrapping.
    if (ours > limit) return std::nullopt;
    plan.jpeg_budget = limit - ours;
    return plan;
}

Diffusion diffusion_of(DWORD flags) {
    return (flags & SORNDEC_DITHER) != 0 ? Diffusion::FloydSteinberg : Diffusion::None;
}

// The DIB of `palette.count` entries, its header and colour table written.
BYTE* new_dib(std::uint32_t width, std::uint32_t height, WORD bit_count, const Palette& palette,
              DibAllocator& allocator, DibLayout& layout) {
    // Sized by the entries really in the palette, which may be fewer than the maximum the memory
    // plan allowed for. Callers see to it that there is at least one.
    layout = dib_layout(width, height, bit_count, palette.count);
    BYTE* block = allocator.allocate(layout.total_bytes);
    if (block == nullptr) return nullptr;
    write_dib_header(block, layout);
    // An allocator need not hand out zeroed memory, so the padding is cleared here to keep
    // leftover bytes out of the DIB.
    clear_row_padding(block, layout);
    write_color_table(block + sizeof(BITMAPINFOHEADER), palette);
    return block;
}

class ColorMapper final : public BandMapper {
public:
    ColorMapper(std::size_t width, const Palette& palette, const InverseMap& map, Diffusion diffusion)
        : dither_(width, palette, map, diffusion) {}
    void map(const BYTE* const* in, BYTE* const* indices, unsigned count) override {
        dither_.map_rows(in, indices, count);
    }

private:
    ColorDither dither_;
};

// A palette holding every colour of the photo: each pixel is its own entry, no diffusion.
class ExactMapper final : public BandMapper {
public:
    ExactMapper(std::size_t width, const Palette& palette, const NearestColor& nearest)
        : width_(width), nearest_(nearest) {
        for (unsigned i = 0; i < palette.count; ++i) {
            // Red is the highest byte, so colours sort by red, then green, then blue: (1, 2, 3)
            // becomes 0x010203. The search in map() relies on that order.
            keys_.push_back(std::uint32_t{palette.colors[i].r} << 16 | palette.colors[i].g << 8 | palette.colors[i].b);
        }
    }
    void map(const BYTE* const* in, BYTE* const* indices, unsigned count) override {
        for (unsigned j = 0; j < count; ++j) {
            for (std::size_t x = 0; x < width_; ++x) {
                const BYTE* p = in[j] + 3 * x;
                const std::uint32_t key = std::uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
                const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
                // lower_bound stops at the first key not below the pixel's, which may be a
                // different colour or the end; in both cases the nearest entry is used instead.
                indices[j][x] = at != keys_.end() && *at == key ? static_cast<BYTE>(at - keys_.begin())
                                                                : nearest_.find(p[0], p[1], p[2]);
            }
        }
    }

private:
    std::size_t width_;
    // Held by reference: the search object must outlive the mapper, as it does in
    // expand_color_photo, where it is a local until the second pass returns.
    const NearestColor& nearest_;
    std::vector<std::uint32_t> keys_;  // the palette is in ascending order of these
};

class GrayMapper final : public BandMapper {
public:
    GrayMapper(std::size_t width, const Palette& grays, Diffusion diffusion) : dither_(width, grays, diffusion) {}
    void map(const BYTE* const* in, BYTE* const* indices, unsigned count) override {
        dither_.map_rows(in, indices, count);
    }

private:
    GrayLevelDither dither_;
};

// A gray photo: its gray levels decoded at full precision, a palette of the grays it uses
// (or, when there are more, of the best ones), error diffused along one axis.
std::int16_t expand_gray_photo(JpegStream& stream, DWORD flags, unsigned max_levels, WORD bit_count, AbortWatch& watch,
                               DibAllocator& allocator, Palette& palette) {
    const std::uint32_t width = stream.width();
    const std::uint32_t height = stream.height();
    // The palette is not known yet, so the plan assumes the largest colour table that `max_levels`
    // allows.
    const auto plan = plan_memory(stream, 1, dib_layout(width, height, bit_count, max_levels).total_bytes);
    if (!plan) return SORNDEC_ERR_TOO_LARGE;
    TwoPasses passes(stream, 1, plan->keep_rows);
    LevelCounts counts{};
    const auto count_levels = [&](const BYTE* const* rows, std::uint32_t, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            for (std::uint32_t x = 0; x < width; ++x) ++counts[rows[i][x]];
        }
    };
    if (std::int16_t rc = passes.first(OutputFormat::Gray, Precision::Full, plan->jpeg_budget, watch, count_levels);
        rc < 0) {
        return rc;
    }
    palette = gray_palette(counts, max_levels);
    // gray_palette() returns no entries when no level was counted; one is put in so that the DIB
    // has a colour table and index 0 means something.
    if (palette.count == 0) palette.colors[palette.count++] = Rgb{};
    DibLayout layout;
    BYTE* block = new_dib(width, height, bit_count, palette, allocator, layout);
    if (block == nullptr) return SORNDEC_ERR_NO_MEMORY;
    const Diffusion diffusion = diffusion_of(flags);
    // The second pass gets a factory rather than a mapper, and each mapper made has a
    // GrayLevelDither with error rows of its own. The lambda captures locals by reference, so it
    // must not be used after this call.
    return passes.second(
        block, layout, [&] { return std::make_unique<GrayMapper>(width, palette, diffusion); },
        TwoPasses::units_per_row(width), watch);
}

// A colour photo (or one that turns out to be gray: then `gray` is set and nothing else
// is done).
std::int16_t expand_color_photo(JpegStream& stream, DWORD flags, unsigned max_colors, WORD bit_count, AbortWatch& watch,
                                DibAllocator& allocator, Palette& palette, bool& gray) {
    const std::uint32_t width = stream.width();
    const std::uint32_t height = stream.height();
    const auto plan = plan_memory(stream, 3, dib_layout(width, height, bit_count, max_colors).total_bytes);
    if (!plan) return SORNDEC_ERR_TOO_LARGE;
    const bool photo_palette = (flags & SORNDEC_PHOTO_PALETTE) != 0;
    // A small photo counts every pixel, and gets full precision: its palette can come so
    // close that the fast IDCT's own error would show.
    const bool small = is_small(stream);
    const std::uint32_t step = small ? 1 : 2;
    // The limit for keeping exact colours is given only for a small photo with a photo palette;
    // exact_colors() is not asked for otherwise.
    ColorHistogram histogram(photo_palette && small ? max_colors : 0);
    const auto sample = [&](const BYTE* const* rows, std::uint32_t y, unsigned count) {
        if (!photo_palette) return;
        for (unsigned i = 0; i < count; ++i) {
            // Goes by the row's place in the picture, not in the band, so the rows sampled do not
            // depend on how the first pass splits its work: with a step of 2, rows 0, 2, 4 and so
            // on.
            if ((y + i) % step == 0) histogram.add_rgb_row(rows[i], width, step);
        }
    };
    TwoPasses passes(stream, 3, plan->keep_rows);
    const Precision precision = small ? Precision::Full : Precision::Fast;
    if (std::int16_t rc = passes.first(OutputFormat::Rgb, precision, plan->jpeg_budget, watch, sample); rc < 0) {
        return rc;
    }
    if (photo_palette && histogram.all_gray()) {
        // No DIB has been allocated yet, which the gray path needs: an allocator such as GlobalDib
        // gives out only one block.
        gray = true;
        return passes.end_early();
    }

    bool exact = false;
    if (photo_palette) {
        const Palette every_color = small ? histogram.exact_colors() : Palette{};
        // A count of 0 means there is no exact palette, because the photo is large or its colours
        // were not all kept; the palette is then cut from the samples and refined.
        if (every_color.count > 0) {
            palette = every_color;
            exact = true;
        } else {
            std::vector<ColorSample> samples = histogram.samples();
            if (!median_cut(samples, max_colors, watch, palette)) return SORNDEC_ERR_ABORTED;
            // Few colours gain most from the refinement, and cost least per pass.
            const unsigned refinements = max_colors <= 16 ? 8 : 3;
            if (!refine_palette(samples, refinements, watch, palette)) return SORNDEC_ERR_ABORTED;
        }
    } else {
        // A fixed palette needs nothing from the pixels, so `sample` returned at once and the
        // histogram is empty.
        palette = max_colors <= 16 ? vga_palette() : cube_palette();
    }
    if (palette.count == 0) palette.colors[palette.count++] = Rgb{};

    DibLayout layout;
    BYTE* block = new_dib(width, height, bit_count, palette, allocator, layout);
    if (block == nullptr) return SORNDEC_ERR_NO_MEMORY;
    if (exact) {
        // Must stay alive until the second pass returns, as each ExactMapper refers to it.
        const NearestColor nearest(palette);
        return passes.second(
            block, layout, [&] { return std::make_unique<ExactMapper>(width, palette, nearest); },
            TwoPasses::units_per_row(width), watch);
    }
    const Diffusion diffusion = diffusion_of(flags);
    InverseMap map(palette);
    // Filled before the second pass starts, and only for diffusion; false here means the watch
    // asked to stop.
    if (diffusion == Diffusion::FloydSteinberg && !map.fill_cell_entries(watch)) return SORNDEC_ERR_ABORTED;
    // The cost of a row given to the second pass depends on whether the map has its cell entries.
    const std::size_t units = map.cell_entries() != nullptr ? TwoPasses::swept_units_per_row(width)
                                                            : TwoPasses::units_per_row(width);
    return passes.second(
        block, layout, [&] { return std::make_unique<ColorMapper>(width, palette, map, diffusion); }, units, watch);
}

}  // namespace

// Four components of 64 rows, a byte a sample: a width of 1,000 gives 256,000 bytes.
std::size_t libjpeg_row_bytes(std::uint32_t width) { return std::size_t{width} * 4 * 64; }

std::int16_t expand_indexed(const BYTE* data, std::size_t size, JpegStream& stream, DWORD flags, unsigned max_colors,
                            WORD bit_count, AbortWatch& watch, DibAllocator& allocator, Palette& palette) {
    const bool photo_palette = (flags & SORNDEC_PHOTO_PALETTE) != 0;
    // Without a photo palette even a gray file takes the colour path, since its pixels go to the
    // fixed palette; `gray` then stays false.
    if (photo_palette && stream.is_gray()) {
        return expand_gray_photo(stream, flags, max_colors, bit_count, watch, allocator, palette);
    }
    bool gray = false;
    // The gray path follows only if the early end of the passes also succeeded; an error from it
    // is returned as it is.
    if (std::int16_t rc = expand_color_photo(stream, flags, max_colors, bit_count, watch, allocator, palette, gray);
        rc < 0 || !gray) {
        return rc;
    }
    // Every pixel came out gray: once more, as gray levels at full precision.
    JpegStream again(data, size, watch);
    // The new stream starts from the file's first byte, so `data` must still be valid, and its
    // header has to be read before its width and height are used.
    if (std::int16_t rc = again.read_header(); rc < 0) return rc;
    return expand_gray_photo(again, flags, max_colors, bit_count, watch, allocator, palette);
}

}  // namespace sorndec
