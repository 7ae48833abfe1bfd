#include "gray_dither.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "vector_units.h"

#include "band_transpose.h"
#include "gray_dither_avx2.h"

namespace sorndec {
namespace {

// A dithered value never strays more than 8 levels past 0 or 255 (every error is at most
// half a step of 17), so one table maps it to its ramp index (low byte) and the error left
// (high byte, signed).
constexpr int kSlack = 16;

// The ramp index of a level (0-255) without a division: exact over the whole range.
constexpr int ramp_index(int level) { return ((level + 8) * 3856) >> 16; }

constexpr bool ramp_index_is_exact() {
    for (int level = 0; level < 256; ++level) {
        if (ramp_index(level) != (level + 8) / 17) return false;
    }
    return true;
}
static_assert(ramp_index_is_exact());

struct QuantiseTable {
    std::array<std::int16_t, 256 + 2 * kSlack> entry{};
    QuantiseTable() {
        for (int v = -kSlack; v < 256 + kSlack; ++v) {
            const int level = std::clamp(v, 0, 255);
            const int k = ramp_index(level);
            entry[static_cast<std::size_t>(v + kSlack)] = static_cast<std::int16_t>((level - 17 * k) * 256 + k);
        }
    }
};

const QuantiseTable kTable;

// A band's sweep runs up to 63 steps past the row's end, in steps of 8, and its first
// row's cells are rewritten up to 62 behind the one it reads: cells to spare on both sides.
constexpr std::size_t kLeftCells = 64;
constexpr std::size_t kRightCells = 80;

#if defined(__SSE2__)

// Per lane: the error of its last pixel; 5/16 of that plus 1/16 of the one before; all
// the lane below gets for its pixel now (3/16 of the last error on top); the pixel it is on.
struct Sweep {
    __m128i e[2];
    __m128i q[2];
    __m128i d[2];
    __m128i x[2];
};

template <bool kInside>
[[gnu::always_inline]] inline __m128i quantise(__m128i pixels, __m128i owed, __m128i last_e, __m128i x, __m128i width,
                                               __m128i& index) {
    const __m128i ahead = _mm_sub_epi16(_mm_slli_epi16(last_e, 3), last_e);
    const __m128i share = _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(ahead, owed), _mm_set1_epi16(8)), 4);
    const __m128i level = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(pixels, share), _mm_setzero_si128()),
                                        _mm_set1_epi16(255));
    index = _mm_mulhi_epu16(_mm_add_epi16(level, _mm_set1_epi16(8)), _mm_set1_epi16(3856));
    const __m128i e = _mm_sub_epi16(level, _mm_add_epi16(_mm_slli_epi16(index, 4), index));
    if (kInside) return e;
    // Lanes off their row's ends diffuse nothing.
    const __m128i valid = _mm_and_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16(-1)), _mm_cmpgt_epi16(width, x));
    return _mm_and_si128(e, valid);
}

// Steps s0 to s0 + 7. `last` is the band's last row, whose cells go to `owed` for the
// row after the band, 2 * last steps late.
template <bool kInside, bool kFull>
[[gnu::always_inline]] inline void sweep_chunk(Sweep& w, const __m128i* in, __m128i* out, std::int16_t* owed,
                                               std::ptrdiff_t s0, __m128i width, unsigned last) {
#pragma GCC unroll 8
    for (std::ptrdiff_t t = 0; t < kChunkSteps; ++t) {
        const std::ptrdiff_t s = s0 + t;
        const __m128i owed_a = _mm_insert_epi16(_mm_slli_si128(w.d[0], 2), owed[s + 1], 0);
        const __m128i owed_b = _mm_or_si128(_mm_slli_si128(w.d[1], 2), _mm_srli_si128(w.d[0], 14));
        __m128i index_a;
        __m128i index_b;
        const __m128i zero = _mm_setzero_si128();
        const __m128i e_a = quantise<kInside>(_mm_unpacklo_epi8(in[t], zero), owed_a, w.e[0], w.x[0], width, index_a);
        const __m128i e_b = quantise<kInside>(_mm_unpackhi_epi8(in[t], zero), owed_b, w.e[1], w.x[1], width, index_b);
        out[t] = _mm_packus_epi16(index_a, index_b);
        w.d[0] = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(e_a, 1), e_a), w.q[0]);
        w.d[1] = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(e_b, 1), e_b), w.q[1]);
        w.q[0] = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(e_a, 2), e_a), w.e[0]);
        w.q[1] = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(e_b, 2), e_b), w.e[1]);
        w.e[0] = e_a;
        w.e[1] = e_b;
        if (!kInside) {
            w.x[0] = _mm_add_epi16(w.x[0], _mm_set1_epi16(1));
            w.x[1] = _mm_add_epi16(w.x[1], _mm_set1_epi16(1));
        }
        // The last row's cell of pixel s - 2 * last - 1, for the row after the band.
        if (kFull) {
            owed[s - kSkew * (kBandRows - 1)] = static_cast<std::int16_t>(_mm_extract_epi16(w.d[1], 7));
        } else {
            alignas(16) std::int16_t lanes[kBandRows];
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes), w.d[0]);
            _mm_store_si128(reinterpret_cast<__m128i*>(lanes + 8), w.d[1]);
            owed[s - kSkew * last] = lanes[last];
        }
    }
}

// Up to sixteen rows in one sweep, the same arithmetic as map_row, 16 pixels a step.
// `owed` holds what the row above the band owes its first row, and gets what its last row
// owes the row below it.
void sweep_band_sse2(BYTE* const* rows, unsigned count, std::int16_t* owed, std::ptrdiff_t width) {
    const __m128i width_vec = _mm_set1_epi16(static_cast<std::int16_t>(width));
    const bool full = count == kBandRows;
    Sweep w{};
    // Lanes past the band's rows start so far off that they never reach a pixel.
    alignas(16) std::int16_t start[kBandRows];
    for (unsigned j = 0; j < kBandRows; ++j) start[j] = static_cast<std::int16_t>(j < count ? -kSkew * j : -30000);
    w.x[0] = _mm_load_si128(reinterpret_cast<const __m128i*>(start));
    w.x[1] = _mm_load_si128(reinterpret_cast<const __m128i*>(start + 8));
    const unsigned last = count - 1;
    const std::ptrdiff_t steps = width + kSkew * last + 1;
    for (std::ptrdiff_t s0 = 0; s0 < steps; s0 += kChunkSteps) {
        const bool inside = full && s0 - kSkew * (kBandRows - 1) >= 0 && s0 + kChunkSteps <= width;
        __m128i in[kChunkSteps];
        __m128i out[kChunkSteps];
        if (inside) {
            load_inside(rows, s0, in);
            sweep_chunk<true, true>(w, in, out, owed, s0, width_vec, last);
            // The lanes' pixels moved on without being counted.
            w.x[0] = _mm_add_epi16(w.x[0], _mm_set1_epi16(kChunkSteps));
            w.x[1] = _mm_add_epi16(w.x[1], _mm_set1_epi16(kChunkSteps));
            store_inside(rows, s0, out);
            continue;
        }
        load_chunk(rows, count, s0, width, in);
        if (full) {
            sweep_chunk<false, true>(w, in, out, owed, s0, width_vec, last);
        } else {
            sweep_chunk<false, false>(w, in, out, owed, s0, width_vec, last);
        }
        store_chunk(rows, count, s0, width, out);
    }
}

#endif

}  // namespace

GrayDither::GrayDither(std::size_t width)
    : width_(width),
      cells_(kLeftCells + width + kRightCells, 0),
      owed_(cells_.data() + kLeftCells),
      below_(width + 2, 0) {}

void GrayDither::map_rows(BYTE* const* rows, unsigned count) {
    unsigned done = 0;
    const auto width = static_cast<std::ptrdiff_t>(width_);
    const VectorUnits units = vector_units();
    if (units == VectorUnits::Avx2) {
        // A band of no more than the SSE2 sweep's rows goes to it: half the work.
        while (count - done > kBandRows) {
            const unsigned n = std::min(kBand, count - done);
            sweep_gray_band_avx2(rows + done, n, owed_, width);
            done += n;
        }
    }
#if defined(__SSE2__)
    if (units != VectorUnits::None) {
        while (done < count) {
            const unsigned n = std::min<unsigned>(kBandRows, count - done);
            sweep_band_sse2(rows + done, n, owed_, width);
            done += n;
        }
    }
#endif
    for (; done < count; ++done) map_row(rows[done]);
}

// The error goes 7/16 ahead, 3/16 behind below, 5/16 below and 1/16 ahead below; the below
// shares are summed in registers so that each cell is written once.
void GrayDither::map_row(BYTE* row) {
    const std::int16_t* table = kTable.entry.data();
    int ahead = 0;
    int behind_below = 0;
    int below_so_far = 0;
    for (std::size_t x = 0; x < width_; ++x) {
        const int v = row[x] + ((ahead + owed_[x + 1] + 8) >> 4);
        const int entry = table[v + kSlack];
        const int e = entry >> 8;
        row[x] = static_cast<BYTE>(entry & 0xFF);
        below_[x] = static_cast<std::int16_t>(behind_below + 3 * e);  // the cell of pixel x - 1
        behind_below = below_so_far + 5 * e;
        below_so_far = e;
        ahead = 7 * e;
    }
    below_[width_] = static_cast<std::int16_t>(behind_below);  // the last pixel's own cell
    std::copy(below_.begin() + 1, below_.begin() + static_cast<std::ptrdiff_t>(width_) + 1, owed_ + 1);
}

}  // namespace sorndec
