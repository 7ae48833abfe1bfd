#include "gray_dither_avx2.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include "band_transpose.h"

#define SORNDEC_AVX2 __attribute__((target("avx2")))

namespace sorndec {
namespace {

// Rows 0-7 and 16-23 in the halves of one register, 8-15 and 24-31 in the other: the
// 16-row steps of rows 0-15 and 16-31 side by side, widened. Per register as in the SSE2
// sweep: each lane's last error, 5/16 of it plus 1/16 of the one before, and all the lane
// below gets for its pixel now; and the pixel each lane is on.
struct WideSweep {
    __m256i e[2];
    __m256i q[2];
    __m256i d[2];
    __m256i x[2];
};

constexpr unsigned kHalf = kBandRows;  // rows in each 16-row half

// Where row j's value sits in the registers stored one after the other.
constexpr unsigned lane_of(unsigned j) { return (j & 8) != 0 ? 16 + (j & 7) + (j & 16 ? 8 : 0) : (j & 7) + (j & 16 ? 8 : 0); }

template <bool kInside>
SORNDEC_AVX2 inline __m256i quantise(__m256i pixels, __m256i owed, __m256i last_e, __m256i x, __m256i width,
                                     __m256i& index) {
    const __m256i ahead = _mm256_sub_epi16(_mm256_slli_epi16(last_e, 3), last_e);
    const __m256i share = _mm256_srai_epi16(_mm256_add_epi16(_mm256_add_epi16(ahead, owed), _mm256_set1_epi16(8)), 4);
    const __m256i level = _mm256_min_epi16(_mm256_max_epi16(_mm256_add_epi16(pixels, share), _mm256_setzero_si256()),
                                           _mm256_set1_epi16(255));
    index = _mm256_mulhi_epu16(_mm256_add_epi16(level, _mm256_set1_epi16(8)), _mm256_set1_epi16(3856));
    const __m256i e = _mm256_sub_epi16(level, _mm256_add_epi16(_mm256_slli_epi16(index, 4), index));
    if (kInside) return e;
    // Lanes off their row's ends diffuse nothing.
    const __m256i valid =
        _mm256_and_si256(_mm256_cmpgt_epi16(x, _mm256_set1_epi16(-1)), _mm256_cmpgt_epi16(width, x));
    return _mm256_and_si256(e, valid);
}

template <bool kInside, bool kFull>
SORNDEC_AVX2 inline void sweep_chunk(WideSweep& w, const __m128i* top, const __m128i* bottom, __m128i* top_out,
                                     __m128i* bottom_out, std::int16_t* owed, std::ptrdiff_t s0, __m256i width,
                                     unsigned last) {
    #pragma GCC unroll 8
    for (std::ptrdiff_t t = 0; t < kChunkSteps; ++t) {
        const std::ptrdiff_t s = s0 + t;
        const __m256i pixels = _mm256_set_m128i(bottom[t], top[t]);
        const __m256i zero = _mm256_setzero_si256();
        // Row 0 from the row above the band, row 16 from row 15 (the other register's low
        // half), rows 8 and 24 from rows 7 and 23; the rest from the lane before.
        const __m256i above = _mm256_permute2x128_si256(_mm256_set1_epi16(owed[s + 1]), w.d[1], 0x20);
        const __m256i owed_a = _mm256_alignr_epi8(w.d[0], above, 14);
        const __m256i owed_b = _mm256_alignr_epi8(w.d[1], w.d[0], 14);
        __m256i index_a;
        __m256i index_b;
        const __m256i e_a = quantise<kInside>(_mm256_unpacklo_epi8(pixels, zero), owed_a, w.e[0], w.x[0], width, index_a);
        const __m256i e_b = quantise<kInside>(_mm256_unpackhi_epi8(pixels, zero), owed_b, w.e[1], w.x[1], width, index_b);
        const __m256i out = _mm256_packus_epi16(index_a, index_b);  // rows 0-15 | rows 16-31
        top_out[t] = _mm256_castsi256_si128(out);
        bottom_out[t] = _mm256_extracti128_si256(out, 1);
        w.d[0] = _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(e_a, 1), e_a), w.q[0]);
        w.d[1] = _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(e_b, 1), e_b), w.q[1]);
        w.q[0] = _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(e_a, 2), e_a), w.e[0]);
        w.q[1] = _mm256_add_epi16(_mm256_add_epi16(_mm256_slli_epi16(e_b, 2), e_b), w.e[1]);
        w.e[0] = e_a;
        w.e[1] = e_b;
        if (!kInside) {
            w.x[0] = _mm256_add_epi16(w.x[0], _mm256_set1_epi16(1));
            w.x[1] = _mm256_add_epi16(w.x[1], _mm256_set1_epi16(1));
        }
        // The last row's cell of pixel s - 2 * last - 1, for the row after the band.
        if (kFull) {
            owed[s - kSkew * (kWideBandRows - 1)] =
                static_cast<std::int16_t>(_mm_extract_epi16(_mm256_extracti128_si256(w.d[1], 1), 7));
        } else {
            alignas(32) std::int16_t lanes[2 * 16];
            _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), w.d[0]);
            _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 16), w.d[1]);
            owed[s - kSkew * last] = lanes[lane_of(last)];
        }
    }
}

}  // namespace

SORNDEC_AVX2 void sweep_gray_band_avx2(BYTE* const* rows, unsigned count, std::int16_t* owed, std::ptrdiff_t width) {
    const __m256i width_vec = _mm256_set1_epi16(static_cast<std::int16_t>(width));
    const bool full = count == kWideBandRows;
    WideSweep w{};
    // Lanes past the band's rows start so far off that they never reach a pixel.
    alignas(32) std::int16_t start[2 * 16];
    for (unsigned j = 0; j < kWideBandRows; ++j) {
        start[lane_of(j)] = static_cast<std::int16_t>(j < count ? -kSkew * static_cast<int>(j) : -30000);
    }
    w.x[0] = _mm256_load_si256(reinterpret_cast<const __m256i*>(start));
    w.x[1] = _mm256_load_si256(reinterpret_cast<const __m256i*>(start + 16));
    const unsigned last = count - 1;
    const unsigned bottom_count = count > kHalf ? count - kHalf : 0;
    BYTE* const* bottom_rows = rows + kHalf;
    const std::ptrdiff_t steps = width + kSkew * last + 1;
    for (std::ptrdiff_t s0 = 0; s0 < steps; s0 += kChunkSteps) {
        // The bottom half's rows start 32 pixels behind the top half's.
        const std::ptrdiff_t b0 = s0 - kSkew * kHalf;
        const bool top_inside = count >= kHalf && s0 - kSkew * (kHalf - 1) >= 0 && s0 + kChunkSteps <= width;
        const bool bottom_inside = full && b0 - kSkew * (kHalf - 1) >= 0 && b0 + kChunkSteps <= width;
        __m128i top[kChunkSteps];
        __m128i bottom[kChunkSteps];
        __m128i top_out[kChunkSteps];
        __m128i bottom_out[kChunkSteps];
        if (top_inside && bottom_inside) {
            load_inside(rows, s0, top);
            load_inside(bottom_rows, b0, bottom);
            sweep_chunk<true, true>(w, top, bottom, top_out, bottom_out, owed, s0, width_vec, last);
            w.x[0] = _mm256_add_epi16(w.x[0], _mm256_set1_epi16(kChunkSteps));
            w.x[1] = _mm256_add_epi16(w.x[1], _mm256_set1_epi16(kChunkSteps));
            store_inside(rows, s0, top_out);
            store_inside(bottom_rows, b0, bottom_out);
            continue;
        }
        // Near the ends one half is often inside its rows while the other is not.
        if (top_inside) {
            load_inside(rows, s0, top);
        } else {
            load_chunk(rows, count < kHalf ? count : kHalf, s0, width, top);
        }
        if (bottom_inside) {
            load_inside(bottom_rows, b0, bottom);
        } else if (bottom_count > 0) {
            load_chunk(bottom_rows, bottom_count, b0, width, bottom);
        } else {
            for (__m128i& v : bottom) v = _mm_setzero_si128();
        }
        if (full) {
            sweep_chunk<false, true>(w, top, bottom, top_out, bottom_out, owed, s0, width_vec, last);
        } else {
            sweep_chunk<false, false>(w, top, bottom, top_out, bottom_out, owed, s0, width_vec, last);
        }
        if (top_inside) {
            store_inside(rows, s0, top_out);
        } else {
            store_chunk(rows, count < kHalf ? count : kHalf, s0, width, top_out);
        }
        if (bottom_inside) {
            store_inside(bottom_rows, b0, bottom_out);
        } else if (bottom_count > 0) {
            store_chunk(bottom_rows, bottom_count, b0, width, bottom_out);
        }
    }
}

}  // namespace sorndec

#else

namespace sorndec {

// Never called: vector_units() is never Avx2 here.
void sweep_gray_band_avx2(BYTE* const*, unsigned, std::int16_t*, std::ptrdiff_t) {}

}  // namespace sorndec

#endif
