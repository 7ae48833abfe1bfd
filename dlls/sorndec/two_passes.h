// A picture seen twice: a first pass over its rows chooses the colours, a second maps
// every row to them. The first pass's rows are kept when memory allows; otherwise the
// second comes from libjpeg again, from the coefficients a file of several scans keeps
// anyway, so that the decode never needs a full-size picture beside its DIB.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <windows.h>

#include "abort_watch.h"
#include "dib_layout.h"
#include "jpeg_stream.h"

namespace sorndec {

// Maps bands of rows of one strip, top to bottom, to one index byte a pixel; a fresh one
// for each strip.
class BandMapper {
public:
    virtual ~BandMapper() = default;
    virtual void map(const BYTE* const* in, BYTE* const* indices, unsigned count) = 0;
};
using NewBandMapper = std::function<std::unique_ptr<BandMapper>()>;

class TwoPasses {
public:
    // `pixel_bytes`: 3 for RGB rows, 1 for gray ones. `keep_rows`: hold the first pass's rows.
    TwoPasses(JpegStream& stream, unsigned pixel_bytes, bool keep_rows);

    // Starts the stream and runs the first pass, handing each batch of rows (`count` rows
    // from row `y` on) to `see`.
    [[nodiscard]] std::int16_t first(
        OutputFormat format, Precision precision, std::size_t jpeg_budget, AbortWatch& watch,
        const std::function<void(const BYTE* const* rows, std::uint32_t y, unsigned count)>& see);

    // Maps every row into the DIB in `block`, in strips of 64 rows each begun afresh (so a
    // photo comes out the same whichever way its rows come), then ends the stream. A row
    // costs the mapper about `units_per_row` of the watch's units.
    [[nodiscard]] std::int16_t second(BYTE* block, const DibLayout& layout, const NewBandMapper& new_mapper,
                                      std::size_t units_per_row, AbortWatch& watch);

    // The units of a row of `width` pixels for mappers that take about twice what decoding
    // does (one pixel at a time), and for sweeps of many rows with AVX2 (an eighth of it).
    static std::size_t units_per_row(std::uint32_t width) { return 2 * std::size_t{width}; }
    static std::size_t swept_units_per_row(std::uint32_t width) { return std::size_t{width} / 8 + 1; }

    // Ends the stream after the first pass when no second follows.
    [[nodiscard]] std::int16_t end_early();

    // The memory the passes take for rows: the whole picture when kept, a batch otherwise.
    static std::size_t row_bytes(std::uint32_t width, std::uint32_t height, unsigned pixel_bytes, bool keep_rows);

private:
    [[nodiscard]] std::int16_t second_from_copy(BYTE* block, const DibLayout& layout, const NewBandMapper& new_mapper,
                                                std::size_t units_per_row, AbortWatch& watch);
    [[nodiscard]] std::int16_t second_from_stream(BYTE* block, const DibLayout& layout, const NewBandMapper& new_mapper,
                                                  std::size_t units_per_row, AbortWatch& watch);

    JpegStream& stream_;
    unsigned pixel_bytes_;
    bool keep_rows_;
    bool ended_ = false;
    std::size_t stride_;
    std::unique_ptr<BYTE[]> rows_;  // the kept rows, or one batch
};

}  // namespace sorndec
