#include "color_dither_avx2.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <climits>

#include "band_transpose.h"
#include "nearest_color.h"

// Only these functions use AVX2; the rest of the library runs on any x86-64 machine.
#define SORNDEC_AVX2 __attribute__((target("avx2")))

namespace sorndec {
namespace {

// --- the table of cells ---------------------------------------------------------------

// The entries that can be nearest to some colour of `box`, as NearestColor lists them (in
// ascending order): those whose smallest squared distance to the box is within the
// smallest largest distance of any entry. Eight entries at a time.
SORNDEC_AVX2 unsigned box_candidates(const int* const* channels, unsigned count, int box, BYTE* list) {
    const int low[3] = {(box >> 6) << 5, ((box >> 3) & 7) << 5, (box & 7) << 5};
    __m256i near[32];
    __m256i best_far = _mm256_set1_epi32(INT_MAX);
    const unsigned groups = (count + 7) / 8;
    for (unsigned g = 0; g < groups; ++g) {
        __m256i near_sum = _mm256_setzero_si256();
        __m256i far_sum = _mm256_setzero_si256();
        for (int k = 0; k < 3; ++k) {
            const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(channels[k] + 8 * g));
            const __m256i to_low = _mm256_sub_epi32(c, _mm256_set1_epi32(low[k]));
            const __m256i to_high = _mm256_sub_epi32(c, _mm256_set1_epi32(low[k] + 31));
            // Outside the box's range on this axis: the distance to its nearer end.
            const __m256i below = _mm256_sub_epi32(_mm256_setzero_si256(), to_low);
            const __m256i outside = _mm256_max_epi32(_mm256_max_epi32(below, to_high), _mm256_setzero_si256());
            const __m256i farther = _mm256_max_epi32(_mm256_abs_epi32(to_low), _mm256_abs_epi32(to_high));
            near_sum = _mm256_add_epi32(near_sum, _mm256_mullo_epi32(outside, outside));
            far_sum = _mm256_add_epi32(far_sum, _mm256_mullo_epi32(farther, farther));
        }
        // Padding past the last entry never counts.
        const __m256i lanes = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(8 * g)),
                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i real = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)), lanes);
        far_sum = _mm256_blendv_epi8(_mm256_set1_epi32(INT_MAX), far_sum, real);
        near[g] = _mm256_blendv_epi8(_mm256_set1_epi32(INT_MAX), near_sum, real);
        best_far = _mm256_min_epi32(best_far, far_sum);
    }
    // The smallest of the eight lanes, in every lane.
    best_far = _mm256_min_epi32(best_far, _mm256_permute2x128_si256(best_far, best_far, 0x01));
    best_far = _mm256_min_epi32(best_far, _mm256_shuffle_epi32(best_far, 0x4E));
    best_far = _mm256_min_epi32(best_far, _mm256_shuffle_epi32(best_far, 0xB1));
    unsigned n = 0;
    for (unsigned g = 0; g < groups; ++g) {
        auto within = static_cast<unsigned>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(near[g], best_far))) ^ 0xFF);
        while (within != 0) {
            list[n++] = static_cast<BYTE>(8 * g + static_cast<unsigned>(__builtin_ctz(within)));
            within &= within - 1;
        }
    }
    return n;
}

// One box holds 4 x 8 x 4 cells of the 5-6-5 grid: the nearest candidate to each cell's
// centre, ties to the lower index as NearestColor::find breaks them. A cell's best is its
// squared distance and index in one word, so that the smallest word is the answer.
SORNDEC_AVX2 void fill_cells(const int* const* channels, const std::uint32_t* packed, const BYTE* list, unsigned n,
                             int box, std::uint32_t* entries) {
    const int red5 = (box >> 6) * 4;
    const int green6 = ((box >> 3) & 7) * 8;
    const int blue5 = (box & 7) * 4;
    // Eight cells a register: two green steps of four blue ones; red and green as 16-bit
    // pairs, blue beside a 0, so that one multiply-add squares and sums each pair.
    __m256i red_green[16];
    __m256i blue[16];
    for (int v = 0; v < 16; ++v) {
        const int r = (red5 + v / 4) << 3 | 4;
        const int g0 = (green6 + 2 * (v % 4)) << 2 | 2;
        const int g1 = g0 + 4;
        const auto red = static_cast<short>(r);
        const auto green0 = static_cast<short>(g0);
        const auto green1 = static_cast<short>(g1);
        red_green[v] = _mm256_setr_epi16(red, green0, red, green0, red, green0, red, green0, red, green1, red, green1,
                                         red, green1, red, green1);
        blue[v] = _mm256_setr_epi32(blue5 << 3 | 4, (blue5 + 1) << 3 | 4, (blue5 + 2) << 3 | 4, (blue5 + 3) << 3 | 4,
                                    blue5 << 3 | 4, (blue5 + 1) << 3 | 4, (blue5 + 2) << 3 | 4, (blue5 + 3) << 3 | 4);
    }
    for (int half = 0; half < 2; ++half) {
        __m256i best[8];
        for (auto& b : best) b = _mm256_set1_epi32(INT_MAX);
        for (unsigned c = 0; c < n; ++c) {
            const BYTE index = list[c];
            const __m256i rg = _mm256_set1_epi32(channels[0][index] | channels[1][index] << 16);
            const __m256i b = _mm256_set1_epi32(channels[2][index]);
            const __m256i tag = _mm256_set1_epi32(index);
            for (int v = 0; v < 8; ++v) {
                const __m256i drg = _mm256_sub_epi16(rg, red_green[8 * half + v]);
                const __m256i db = _mm256_sub_epi16(b, blue[8 * half + v]);  // beside a 0 in the pair
                const __m256i d = _mm256_add_epi32(_mm256_madd_epi16(drg, drg), _mm256_madd_epi16(db, db));
                best[v] = _mm256_min_epi32(best[v], _mm256_or_si256(_mm256_slli_epi32(d, 8), tag));
            }
        }
        for (int v = 0; v < 8; ++v) {
            const int cell = 8 * half + v;
            const __m256i entry = _mm256_i32gather_epi32(reinterpret_cast<const int*>(packed),
                                                         _mm256_and_si256(best[v], _mm256_set1_epi32(0xFF)), 4);
            const unsigned key = static_cast<unsigned>((red5 + cell / 4) << 11 | (green6 + 2 * (cell % 4)) << 5 |
                                                       blue5);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(entries + key), _mm256_castsi256_si128(entry));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(entries + key + 32), _mm256_extracti128_si256(entry, 1));
        }
    }
}

// --- the sweep ---------------------------------------------------------------------------

// Per channel (red, green, blue) and lane: the error of its last pixel; 5/16 of that plus
// 1/16 of the one before; all the lane below gets for its pixel now. And the pixel each
// lane is on.
struct ColorSweep {
    __m256i e[3];
    __m256i q[3];
    __m256i d[3];
    __m256i x;
};

// Each row's 8 pixels from s0 - 2j on: red and green in the low and high half of `rg`,
// blue in the low half of `b`.
SORNDEC_AVX2 inline void split_pixels(const BYTE* p, __m128i& rg, __m128i& b) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i rest = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
    const char z = -128;
    rg = _mm_or_si128(_mm_shuffle_epi8(first, _mm_setr_epi8(0, 3, 6, 9, 12, 15, z, z, 1, 4, 7, 10, 13, z, z, z)),
                      _mm_shuffle_epi8(rest, _mm_setr_epi8(z, z, z, z, z, z, 2, 5, z, z, z, z, z, 0, 3, 6)));
    b = _mm_or_si128(_mm_shuffle_epi8(first, _mm_setr_epi8(2, 5, 8, 11, 14, z, z, z, z, z, z, z, z, z, z, z)),
                     _mm_shuffle_epi8(rest, _mm_setr_epi8(z, z, z, z, z, 1, 4, 7, z, z, z, z, z, z, z, z)));
}

// The band's pixels for steps s0 to s0 + 7, one register a step and channel, as load_chunk
// gives 1-byte pixels.
SORNDEC_AVX2 void load_color_chunk(const BYTE* const* rgb, unsigned count, std::ptrdiff_t s0, std::ptrdiff_t width,
                                   bool inside, __m128i (*in)[kChunkSteps]) {
    __m128i rg[kBandRows];
    __m128i b[kBandRows];
    for (std::ptrdiff_t j = 0; j < kBandRows; ++j) {
        const std::ptrdiff_t x0 = s0 - kSkew * j;
        if (inside || (j < count && x0 >= 0 && x0 + kChunkSteps <= width)) {
            // Sixteen rows far apart are more streams than the hardware follows by itself.
            if (inside) _mm_prefetch(reinterpret_cast<const char*>(rgb[j] + 3 * x0 + 384), _MM_HINT_T0);
            split_pixels(rgb[j] + 3 * x0, rg[j], b[j]);
        } else if (j >= count || x0 + kChunkSteps <= 0 || x0 >= width) {
            rg[j] = _mm_setzero_si128();
            b[j] = _mm_setzero_si128();
        } else {
            alignas(16) BYTE part[32] = {};
            for (std::ptrdiff_t t = 0; t < kChunkSteps; ++t) {
                if (x0 + t < 0 || x0 + t >= width) continue;
                for (int k = 0; k < 3; ++k) part[3 * t + k] = rgb[j][3 * (x0 + t) + k];
            }
            split_pixels(part, rg[j], b[j]);
        }
    }
    rows_to_steps(rg, false, in[0]);
    rows_to_steps(rg, true, in[1]);
    rows_to_steps(b, false, in[2]);
}

// Row j's lane takes the value of row j - 1's; row 0's comes from `first`.
SORNDEC_AVX2 inline __m256i lane_down(__m256i v, std::int16_t first) {
    const __m256i shifted = _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 14);
    return _mm256_or_si256(shifted, _mm256_zextsi128_si256(_mm_cvtsi32_si128(static_cast<std::uint16_t>(first))));
}

SORNDEC_AVX2 inline __m256i times(__m256i v, int shift, bool add) {
    const __m256i shifted = _mm256_slli_epi16(v, shift);
    return add ? _mm256_add_epi16(shifted, v) : _mm256_sub_epi16(shifted, v);
}

// The cells' words: those of rows 0-3 and 8-11 in `first`, 4-7 and 12-15 in `second`.
// Loads one at a time: faster than the gather instruction on the machines measured.
SORNDEC_AVX2 inline void look_up(const int* table, __m256i key, __m256i& first, __m256i& second) {
    alignas(32) std::uint16_t k[kBandRows];
    _mm256_store_si256(reinterpret_cast<__m256i*>(k), key);
    const auto four = [&](int a) SORNDEC_AVX2 {
        __m128i v = _mm_cvtsi32_si128(table[k[a]]);
        v = _mm_insert_epi32(v, table[k[a + 1]], 1);
        v = _mm_insert_epi32(v, table[k[a + 2]], 2);
        return _mm_insert_epi32(v, table[k[a + 3]], 3);
    };
    first = _mm256_set_m128i(four(8), four(0));
    second = _mm256_set_m128i(four(12), four(4));
}

template <bool kInside, bool kFull>
SORNDEC_AVX2 inline void sweep_color_chunk(ColorSweep& w, const __m128i (*in)[kChunkSteps], __m128i* out,
                                           std::int16_t* const* owed, const std::uint32_t* entries, std::ptrdiff_t s0,
                                           __m256i width, unsigned last) {
    const char z = -128;
    // A gathered word's level of one channel into the 16-bit lanes of its rows: words 0-3
    // of each half from the first gather (rows 0-3 and 8-11), 4-7 from the second.
    const __m256i first_level[3] = {_mm256_setr_epi8(0, z, 4, z, 8, z, 12, z, z, z, z, z, z, z, z, z, 0, z, 4, z, 8, z,
                                                     12, z, z, z, z, z, z, z, z, z),
                                    _mm256_setr_epi8(1, z, 5, z, 9, z, 13, z, z, z, z, z, z, z, z, z, 1, z, 5, z, 9, z,
                                                     13, z, z, z, z, z, z, z, z, z),
                                    _mm256_setr_epi8(2, z, 6, z, 10, z, 14, z, z, z, z, z, z, z, z, z, 2, z, 6, z, 10,
                                                     z, 14, z, z, z, z, z, z, z, z, z)};
    const __m256i second_level[3] = {_mm256_setr_epi8(z, z, z, z, z, z, z, z, 0, z, 4, z, 8, z, 12, z, z, z, z, z, z, z,
                                                      z, z, 0, z, 4, z, 8, z, 12, z),
                                     _mm256_setr_epi8(z, z, z, z, z, z, z, z, 1, z, 5, z, 9, z, 13, z, z, z, z, z, z, z,
                                                      z, z, 1, z, 5, z, 9, z, 13, z),
                                     _mm256_setr_epi8(z, z, z, z, z, z, z, z, 2, z, 6, z, 10, z, 14, z, z, z, z, z, z,
                                                      z, z, z, 2, z, 6, z, 10, z, 14, z)};
    const __m256i first_index = _mm256_setr_epi8(3, 7, 11, 15, z, z, z, z, z, z, z, z, z, z, z, z, 3, 7, 11, 15, z, z,
                                                 z, z, z, z, z, z, z, z, z, z);
    const __m256i second_index = _mm256_setr_epi8(z, z, z, z, 3, 7, 11, 15, z, z, z, z, z, z, z, z, z, z, z, z, 3, 7,
                                                  11, 15, z, z, z, z, z, z, z, z);
    const auto* table = reinterpret_cast<const int*>(entries);
    for (std::ptrdiff_t t = 0; t < kChunkSteps; ++t) {
        const std::ptrdiff_t s = s0 + t;
        __m256i v[3];
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const __m256i owed_here = lane_down(w.d[k], owed[k][s + 1]);
            const __m256i ahead = times(w.e[k], 3, false);
            const __m256i share = _mm256_srai_epi16(
                _mm256_add_epi16(_mm256_add_epi16(ahead, owed_here), _mm256_set1_epi16(8)), 4);
            const __m256i level = _mm256_add_epi16(_mm256_cvtepu8_epi16(in[k][t]), share);
            v[k] = _mm256_min_epi16(_mm256_max_epi16(level, _mm256_setzero_si256()), _mm256_set1_epi16(255));
        }
        const __m256i key = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(v[0], 8), _mm256_set1_epi16(static_cast<short>(0xF800))),
                            _mm256_and_si256(_mm256_slli_epi16(v[1], 3), _mm256_set1_epi16(0x07E0))),
            _mm256_srli_epi16(v[2], 3));
        __m256i first;
        __m256i second;
        look_up(table, key, first, second);
        const __m256i index = _mm256_or_si256(_mm256_shuffle_epi8(first, first_index),
                                              _mm256_shuffle_epi8(second, second_index));
        out[t] = _mm256_castsi256_si128(_mm256_permute4x64_epi64(index, 0x08));
        __m256i valid = _mm256_set1_epi16(-1);
        if (!kInside) {
            valid = _mm256_and_si256(_mm256_cmpgt_epi16(w.x, _mm256_set1_epi16(-1)), _mm256_cmpgt_epi16(width, w.x));
            w.x = _mm256_add_epi16(w.x, _mm256_set1_epi16(1));
        }
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k) {
            const __m256i level = _mm256_or_si256(_mm256_shuffle_epi8(first, first_level[k]),
                                                  _mm256_shuffle_epi8(second, second_level[k]));
            __m256i e = _mm256_sub_epi16(v[k], level);
            if (!kInside) e = _mm256_and_si256(e, valid);  // lanes off their row's ends diffuse nothing
            w.d[k] = _mm256_add_epi16(times(e, 1, true), w.q[k]);
            w.q[k] = _mm256_add_epi16(times(e, 2, true), w.e[k]);
            w.e[k] = e;
            // The last row's cell of pixel s - 2 * last - 1, for the row after the band.
            if (kFull) {
                owed[k][s - kSkew * (kBandRows - 1)] = static_cast<std::int16_t>(
                    _mm_extract_epi16(_mm256_extracti128_si256(w.d[k], 1), 7));
            } else {
                alignas(32) std::int16_t lanes[kBandRows];
                _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), w.d[k]);
                owed[k][s - kSkew * last] = lanes[last];
            }
        }
    }
}

}  // namespace

CellFillerAvx2::CellFillerAvx2(const Palette& palette) : count_(palette.count) {
    for (unsigned i = 0; i < palette.count; ++i) {
        const Rgb& c = palette.colors[i];
        channels_[0][i] = c.r;
        channels_[1][i] = c.g;
        channels_[2][i] = c.b;
        packed_[i] = std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 | std::uint32_t{i} << 24;
    }
}

SORNDEC_AVX2 unsigned CellFillerAvx2::fill_box(int box, std::uint32_t* entries) const {
    const int* const by_channel[3] = {channels_[0], channels_[1], channels_[2]};
    BYTE list[256];
    const unsigned n = box_candidates(by_channel, count_, box, list);
    fill_cells(by_channel, packed_, list, n, box, entries);
    return n;
}

SORNDEC_AVX2 void sweep_color_band_avx2(const BYTE* const* rgb, BYTE* const* indices, unsigned count,
                                        std::ptrdiff_t width, std::int16_t* const* owed, const std::uint32_t* entries) {
    const bool full = count == kBandRows;
    const __m256i width_vec = _mm256_set1_epi16(static_cast<std::int16_t>(width));
    ColorSweep w{};
    // Lanes past the band's rows start so far off that they never reach a pixel.
    alignas(32) std::int16_t start[kBandRows];
    for (unsigned j = 0; j < kBandRows; ++j) start[j] = static_cast<std::int16_t>(j < count ? -kSkew * j : -30000);
    w.x = _mm256_load_si256(reinterpret_cast<const __m256i*>(start));
    const unsigned last = count - 1;
    const std::ptrdiff_t steps = width + kSkew * last + 1;
    for (std::ptrdiff_t s0 = 0; s0 < steps; s0 += kChunkSteps) {
        const bool inside = full && s0 - kSkew * (kBandRows - 1) >= 0 && s0 + kChunkSteps <= width;
        __m128i in[3][kChunkSteps];
        __m128i out[kChunkSteps];
        load_color_chunk(rgb, count, s0, width, inside, in);
        if (inside) {
            sweep_color_chunk<true, true>(w, in, out, owed, entries, s0, width_vec, last);
            w.x = _mm256_add_epi16(w.x, _mm256_set1_epi16(kChunkSteps));
        } else if (full) {
            sweep_color_chunk<false, true>(w, in, out, owed, entries, s0, width_vec, last);
        } else {
            sweep_color_chunk<false, false>(w, in, out, owed, entries, s0, width_vec, last);
        }
        if (inside) {
            store_inside(indices, s0, out);
        } else {
            store_chunk(indices, count, s0, width, out);
        }
    }
}

}  // namespace sorndec

#else

namespace sorndec {

// Never called: vector_units() is never Avx2 here.
CellFillerAvx2::CellFillerAvx2(const Palette& palette) : count_(palette.count) {}
unsigned CellFillerAvx2::fill_box(int, std::uint32_t*) const { return 0; }
void sweep_color_band_avx2(const BYTE* const*, BYTE* const*, unsigned, std::ptrdiff_t, std::int16_t* const*,
                           const std::uint32_t*) {}

}  // namespace sorndec

#endif
