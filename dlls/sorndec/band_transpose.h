// A band of 16 rows swept 8 pixels at a time keeps one register a step, its byte j from
// row j. These turn 8 bytes of each of 16 rows into such steps and back (SSE2, so any
// x86-64 machine has them).
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstddef>

#include <windows.h>

namespace sorndec {

constexpr int kBandRows = 16;
constexpr int kChunkSteps = 8;

// rows[j]: 8 bytes in its low half (its high half with `high`). steps[t], byte j: rows[j]'s byte t.
[[gnu::always_inline]] inline void rows_to_steps(const __m128i* rows, bool high, __m128i* steps) {
    __m128i u[8];
#pragma GCC unroll 16
    for (int i = 0; i < 8; ++i) {
        u[i] = high ? _mm_unpackhi_epi8(rows[2 * i], rows[2 * i + 1]) : _mm_unpacklo_epi8(rows[2 * i], rows[2 * i + 1]);
    }
    __m128i low[4];
    __m128i top[4];
#pragma GCC unroll 16
    for (int k = 0; k < 4; ++k) {
        low[k] = _mm_unpacklo_epi16(u[2 * k], u[2 * k + 1]);  // steps 0-3 of rows 4k to 4k + 3
        top[k] = _mm_unpackhi_epi16(u[2 * k], u[2 * k + 1]);  // steps 4-7
    }
#pragma GCC unroll 16
    for (int half = 0; half < 2; ++half) {
        const __m128i* w = half == 0 ? low : top;
        const __m128i first01 = _mm_unpacklo_epi32(w[0], w[1]);  // rows 0-7, two steps
        const __m128i first23 = _mm_unpackhi_epi32(w[0], w[1]);
        const __m128i last01 = _mm_unpacklo_epi32(w[2], w[3]);  // rows 8-15
        const __m128i last23 = _mm_unpackhi_epi32(w[2], w[3]);
        steps[4 * half + 0] = _mm_unpacklo_epi64(first01, last01);
        steps[4 * half + 1] = _mm_unpackhi_epi64(first01, last01);
        steps[4 * half + 2] = _mm_unpacklo_epi64(first23, last23);
        steps[4 * half + 3] = _mm_unpackhi_epi64(first23, last23);
    }
}

// The way back: rows[j], low 8 bytes, byte t: steps[t]'s byte j.
[[gnu::always_inline]] inline void steps_to_rows(const __m128i* steps, __m128i* rows) {
    __m128i top[4];
    __m128i bottom[4];
#pragma GCC unroll 16
    for (int i = 0; i < 4; ++i) {
        top[i] = _mm_unpacklo_epi8(steps[2 * i], steps[2 * i + 1]);     // rows 0-7, steps 2i and 2i + 1
        bottom[i] = _mm_unpackhi_epi8(steps[2 * i], steps[2 * i + 1]);  // rows 8-15
    }
#pragma GCC unroll 16
    for (int half = 0; half < 2; ++half) {
        const __m128i* a = half == 0 ? top : bottom;
        const __m128i first_low = _mm_unpacklo_epi16(a[0], a[1]);   // steps 0-3 of rows 0-3
        const __m128i first_high = _mm_unpackhi_epi16(a[0], a[1]);  // of rows 4-7
        const __m128i last_low = _mm_unpacklo_epi16(a[2], a[3]);    // steps 4-7
        const __m128i last_high = _mm_unpackhi_epi16(a[2], a[3]);
        const __m128i pairs[4] = {_mm_unpacklo_epi32(first_low, last_low), _mm_unpackhi_epi32(first_low, last_low),
                                  _mm_unpacklo_epi32(first_high, last_high), _mm_unpackhi_epi32(first_high, last_high)};
#pragma GCC unroll 16
        for (int p = 0; p < 4; ++p) {
            rows[8 * half + 2 * p] = pairs[p];
            rows[8 * half + 2 * p + 1] = _mm_unpackhi_epi64(pairs[p], pairs[p]);
        }
    }
}

// Lane j of a band's sweep (row j) works on pixel s - 2j at step s. By then the row above
// has diffused pixels up to s - 2j + 1, all its row below needs there; what it owes comes
// from the lane before, one step late.
constexpr std::ptrdiff_t kSkew = 2;

// A band of 1-byte pixels for steps s0 to s0 + 7, one register a step: byte j is row j's
// pixel s0 + t - 2j, every row's 8 pixels within it. Inlined: the sweeps spend most of
// their steps here.
[[gnu::always_inline]] inline void load_inside(BYTE* const* rows, std::ptrdiff_t s0, __m128i* in) {
    __m128i r[kBandRows];
#pragma GCC unroll 16
    for (std::ptrdiff_t j = 0; j < kBandRows; ++j) {
        const std::ptrdiff_t x0 = s0 - kSkew * j;
        // Sixteen rows are more streams than the hardware follows by itself, and rows
        // another core wrote come from afar.
        if ((s0 & 56) == 0) _mm_prefetch(reinterpret_cast<const char*>(rows[j] + x0 + 256), _MM_HINT_T0);
        r[j] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[j] + x0));
    }
    rows_to_steps(r, false, in);
}

// The same near a row's ends or with fewer rows: pixels off a row's ends, and rows past
// `count`, read as 0; their lanes count for nothing.
inline void load_chunk(BYTE* const* rows, unsigned count, std::ptrdiff_t s0, std::ptrdiff_t width, __m128i* in) {
    __m128i r[kBandRows];
    for (std::ptrdiff_t j = 0; j < kBandRows; ++j) {
        const std::ptrdiff_t x0 = s0 - kSkew * j;
        if (j < count && x0 >= 0 && x0 + kChunkSteps <= width) {
            r[j] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows[j] + x0));
        } else if (j >= count || x0 + kChunkSteps <= 0 || x0 >= width) {
            r[j] = _mm_setzero_si128();
        } else {
            alignas(16) BYTE part[16] = {};
            for (std::ptrdiff_t t = 0; t < kChunkSteps; ++t) {
                if (x0 + t >= 0 && x0 + t < width) part[t] = rows[j][x0 + t];
            }
            r[j] = _mm_load_si128(reinterpret_cast<const __m128i*>(part));
        }
    }
    rows_to_steps(r, false, in);
}

// The way back, into 16 rows: byte j of out[t] is row j's pixel s0 + t - 2j.
[[gnu::always_inline]] inline void store_inside(BYTE* const* rows, std::ptrdiff_t s0, const __m128i* out) {
    __m128i r[kBandRows];
    steps_to_rows(out, r);
#pragma GCC unroll 16
    for (std::ptrdiff_t j = 0; j < kBandRows; ++j) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows[j] + s0 - kSkew * j), r[j]);
    }
}

// Into `count` rows, near their ends too.
inline void store_chunk(BYTE* const* rows, unsigned count, std::ptrdiff_t s0, std::ptrdiff_t width,
                        const __m128i* out) {
    __m128i r[kBandRows];
    steps_to_rows(out, r);
    for (std::ptrdiff_t j = 0; j < count; ++j) {
        const std::ptrdiff_t x0 = s0 - kSkew * j;
        if (x0 >= 0 && x0 + kChunkSteps <= width) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(rows[j] + x0), r[j]);
            continue;
        }
        alignas(16) BYTE part[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(part), r[j]);
        for (std::ptrdiff_t t = std::max<std::ptrdiff_t>(0, -x0); t < kChunkSteps && x0 + t < width; ++t) {
            rows[j][x0 + t] = part[t];
        }
    }
}

}  // namespace sorndec

#endif
