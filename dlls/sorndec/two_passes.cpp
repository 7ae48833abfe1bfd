/*
 * Runs a decode in two stages, gathering from the rows first and then writing palette indices into
 * the DIB. first() must come before the others: it fills rows_ and leaves the stream either ended,
 * with the whole picture kept, or rewound to be read again through a one-batch buffer. second()
 * follows whichever case keep_rows_ set, on several threads from the copy or on the caller's alone
 * from the stream. ended_ records that the stream was finished, so that it is not finished again.
 */
#include "two_passes.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <vector>

#include "color_dither.h"
#include "parallel_strips.h"
#include "row_pipeline.h"
#include "sorndec.h"

namespace sorndec {
namespace {

constexpr unsigned kBatch = JpegStream::kRowBatch;

// Strips of 64 rows, whatever the machine, so that a photo always comes out the same; a
// whole number of the dither's bands.
constexpr std::uint32_t kStripRows = 64;
constexpr unsigned kBand = ColorDither::kBand;
// With whole bands in a strip, only the picture's last strip can end in a short one: 150 rows make
// strips 0-64, 64-128 and 128-150.
static_assert(kStripRows % kBand == 0);

// Where the indices of rows [y, y + count) go: the DIB's own rows when it has a byte a
// pixel, a buffer to be packed from when it has 4 bits.
void index_rows(BYTE* block, const DibLayout& layout, std::uint32_t y, unsigned count, std::vector<BYTE>& unpacked,
                BYTE** out) {
    // Each call reuses `unpacked` from its start, so 4-bit indices must be packed before the next
    // band is mapped.
    for (unsigned i = 0; i < count; ++i) {
        out[i] = layout.bit_count == 8 ? dib_row(block, layout, y + i)
                                       : unpacked.data() + std::size_t{i} * layout.width;
    }
}

// With 8 bits the mapper has already written into the DIB through the pointers index_rows() gave
// it, so nothing is left to do.
void pack_rows(BYTE* block, const DibLayout& layout, std::uint32_t y, unsigned count, BYTE* const* indices) {
    if (layout.bit_count != 4) return;
    for (unsigned i = 0; i < count; ++i) pack_nibbles(indices[i], layout.width, dib_row(block, layout, y + i));
}

}  // namespace

TwoPasses::TwoPasses(JpegStream& stream, unsigned pixel_bytes, bool keep_rows)
    : stream_(stream),
      pixel_bytes_(pixel_bytes),
      keep_rows_(keep_rows),
      stride_(std::size_t{stream.width()} * pixel_bytes) {}

// Static, so the cost can be worked out before any object exists. A kept 8192 x 8192 RGB picture
// takes 201,326,592 bytes.
std::size_t TwoPasses::row_bytes(std::uint32_t width, std::uint32_t height, unsigned pixel_bytes, bool keep_rows) {
    return std::size_t{width} * pixel_bytes * (keep_rows ? height : kBatch);
}

std::int16_t TwoPasses::first(
    OutputFormat format, Precision precision, std::size_t jpeg_budget, AbortWatch& watch,
    const std::function<void(const BYTE* const* rows, std::uint32_t y, unsigned count)>& see) {
    assert(keep_rows_ || stream_.has_several_scans());
    const std::uint32_t width = stream_.width();
    const std::uint32_t height = stream_.height();
    rows_.reset(new (std::nothrow) BYTE[row_bytes(width, height, pixel_bytes_, keep_rows_)]);
    if (!rows_) return SORNDEC_ERR_NO_MEMORY;
    // The last argument is how many times the rows will be read: once when they are kept, twice
    // when second() must read them again.
    if (std::int16_t rc = stream_.start(format, jpeg_budget, precision, keep_rows_ ? 1 : 2); rc < 0) return rc;
    // Kept rows can be looked at on a helper thread while the decoder goes on; rows read
    // into one batch are looked at before the next batch overwrites them.
    RowPipeline follower(
        [&](std::uint32_t first, unsigned count) {
            // The pipeline may hand over several bands in one call, up to four, so they are cut
            // into batches that fit this array.
            const BYTE* rows[kBatch];
            for (unsigned done = 0; done < count; done += kBatch) {
                const unsigned n = std::min(kBatch, count - done);
                for (unsigned i = 0; i < n; ++i) rows[i] = rows_.get() + (first + done + i) * stride_;
                see(rows, first + done, n);
            }
        },
        kBatch, keep_rows_ && spare_helpers(1) > 0);
    BYTE* rows[kBatch];
    for (std::uint32_t y = 0; y < height;) {
        const unsigned count = std::min<std::uint32_t>(kBatch, height - y);
        for (unsigned i = 0; i < count; ++i) rows[i] = rows_.get() + (keep_rows_ ? y + i : i) * stride_;
        // Leaving early destroys `follower`, which stops its helper first, so `see` is not called
        // once this function has returned.
        if (std::int16_t rc = stream_.read_rows(rows, count); rc < 0) return rc;
        if (keep_rows_) {
            follower.publish(y + count);
        } else {
            see(rows, y, count);
        }
        y += count;
        if (watch.work(std::size_t{width} * count / AbortWatch::kDecodedPixelsPerUnit)) return SORNDEC_ERR_ABORTED;
    }
    // Waits until `see` has had every published row, since the caller uses its results next. When
    // rows are not kept nothing was published, and this returns at once.
    follower.finish();
    if (keep_rows_) {
        // Set before finish(), so that end_early() does not end the stream again even when
        // finish() reports an error.
        ended_ = true;
        return stream_.finish();
    }
    return stream_.rewind();
}

std::int16_t TwoPasses::end_early() {
    if (ended_) return SORNDEC_OK;
    ended_ = true;
    return stream_.finish();
}

std::int16_t TwoPasses::second(BYTE* block, const DibLayout& layout, const NewBandMapper& new_mapper,
                               std::size_t units_per_row, AbortWatch& watch) {
    return keep_rows_ ? second_from_copy(block, layout, new_mapper, units_per_row, watch)
                      : second_from_stream(block, layout, new_mapper, units_per_row, watch);
}

std::int16_t TwoPasses::second_from_copy(BYTE* block, const DibLayout& layout, const NewBandMapper& new_mapper,
                                         std::size_t units_per_row, AbortWatch& watch) {
    StripWork strips;
    strips.units_per_row = units_per_row;
    strips.map = [&](std::uint32_t first, std::uint32_t end, const std::atomic<bool>& stop,
                     std::atomic<std::uint32_t>& rows_done, const std::function<void()>* after_batch) {
        // Strips run on several threads at once, so `new_mapper` must allow concurrent calls. The
        // mapper and buffers belong to one strip, and strips write separate DIB rows, so no lock
        // is needed.
        const std::unique_ptr<BandMapper> mapper = new_mapper();
        std::vector<BYTE> unpacked(layout.bit_count == 4 ? std::size_t{layout.width} * kBand : 0);
        const BYTE* in[kBand];
        BYTE* out[kBand];
        for (std::uint32_t y = first; y < end;) {
            if (stop) return false;
            // One band of diffusion at a time, so that a stop is seen within a fraction of a ms.
            const unsigned count = std::min<std::uint32_t>(kBand, end - y);
            for (unsigned i = 0; i < count; ++i) in[i] = rows_.get() + (y + i) * stride_;
            index_rows(block, layout, y, count, unpacked, out);
            mapper->map(in, out, count);
            pack_rows(block, layout, y, count, out);
            y += count;
            // Counted before the callback, which reads this total to report progress. Helpers get
            // a null callback, so only the caller's thread touches the watch.
            rows_done += count;
            if (after_batch != nullptr) (*after_batch)();
        }
        return true;
    };
    if (!map_in_strips(layout.height, kStripRows, strips, watch)) {
        // A strip that throws, as when its buffers cannot be allocated, also ends the run; unless
        // the watch stopped it, that is reported as lack of memory.
        return watch.stopped() ? SORNDEC_ERR_ABORTED : SORNDEC_ERR_NO_MEMORY;
    }
    return SORNDEC_OK;
}

// The same strips, one after the other, as libjpeg gives the rows again.
std::int16_t TwoPasses::second_from_stream(BYTE* block, const DibLayout& layout, const NewBandMapper& new_mapper,
                                           std::size_t units_per_row, AbortWatch& watch) {
    const unsigned strips = strip_count(layout.height, kStripRows);
    std::vector<BYTE> unpacked(layout.bit_count == 4 ? std::size_t{layout.width} * kBatch : 0);
    BYTE* in[kBatch];
    BYTE* out[kBatch];
    for (unsigned s = 0; s < strips; ++s) {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        strip_bounds(layout.height, kStripRows, s, first, end);
        const std::unique_ptr<BandMapper> mapper = new_mapper();
        for (std::uint32_t y = first; y < end;) {
            // Cut at the strip's end, so a batch never carries rows of the next strip into this
            // mapper.
            const unsigned count = std::min<std::uint32_t>(kBatch, end - y);
            for (unsigned i = 0; i < count; ++i) in[i] = rows_.get() + i * stride_;
            if (std::int16_t rc = stream_.read_rows(in, count); rc < 0) return rc;
            index_rows(block, layout, y, count, unpacked, out);
            mapper->map(in, out, count);
            pack_rows(block, layout, y, count, out);
            y += count;
            // Decoding is charged again here because the rows really are produced a second time;
            // the kept copy pays for mapping alone.
            const std::size_t units = std::size_t{layout.width} * count / AbortWatch::kDecodedPixelsPerUnit +
                                      units_per_row * count;
            if (watch.work(units)) return SORNDEC_ERR_ABORTED;
        }
    }
    ended_ = true;
    return stream_.finish();
}

}  // namespace sorndec
