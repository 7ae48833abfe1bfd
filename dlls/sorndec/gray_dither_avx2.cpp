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
constexpr unsigned lane_of(unsigned j) {
    return (j & 8) != 0 ? 16 + (j & 7) + (j & 16 ? 8 : 0) : (j & 7) + (j & 16 ? 8 : 0);
}

// The rounding multiply's index, (v * 1928 + 2^14) >> 15, against the ramp's own over
// every value a pixel plus its share of the errors can take: -8 to 263.
constexpr bool rounding_index_is_exact() {
    for (int v = -8; v <= 263; ++v) {
        const int level = v < 0 ? 0 : (v > 255 ? 255 : v);
        if (((v * 1928 + (1 << 14)) >> 15) != (level + 8) / 17) return false;
    }
    return true;
}
static_assert(rounding_index_is_exact());

// `scaled` is 16 * pixel + 8: pixel + (7e + owed + 8) / 16, floored, in one shift. The
// sums are ordered so that what waits on the last step comes in last: the steps of the
// sweep follow each other, and their latency is what the sweep costs.
template <bool kInside>
SORNDEC_AVX2 inline __m256i quantise(__m256i scaled, __m256i owed, __m256i last_e, __m256i x, __m256i width,
                                     __m256i& index) {
    const __m256i ahead = _mm256_sub_epi16(_mm256_slli_epi16(last_e, 3), last_e);
    const __m256i v = _mm256_srai_epi16(_mm256_add_epi16(_mm256_add_epi16(ahead, scaled), owed), 4);
    const __m256i level = _mm256_min_epi16(_mm256_max_epi16(v, _mm256_setzero_si256()), _mm256_set1_epi16(255));
    // (v * 1928 + 2^14) >> 15 is (level + 8) / 17 for every v from -8 to 263, so the index
    // need not wait for the clamp.
    index = _mm256_mulhrs_epi16(v, _mm256_set1_epi16(1928));
    const __m256i e = _mm256_sub_epi16(_mm256_sub_epi16(level, index), _mm256_slli_epi16(index, 4));
    if (kInside) return e;
    // Lanes off their row's ends diffuse nothing.
    const __m256i valid = _mm256_and_si256(_mm256_cmpgt_epi16(x, _mm256_set1_epi16(-1)), _mm256_cmpgt_epi16(width, x));
    return _mm256_and_si256(e, valid);
}

template <bool kInside, bool kFull>
SORNDEC_AVX2 inline void sweep_chunk(WideSweep& w, const __m256i* in, __m256i* out, std::int16_t* owed,
                                     std::ptrdiff_t s0, __m256i width, unsigned last) {
#pragma GCC unroll 8
    for (std::ptrdiff_t t = 0; t < kChunkSteps; ++t) {
        const std::ptrdiff_t s = s0 + t;
        const __m256i pixels = in[t];
        const __m256i zero = _mm256_setzero_si256();
        const __m256i eight = _mm256_set1_epi16(8);
        // Row 0 from the row above the band, row 16 from row 15 (the other register's low
        // half), rows 8 and 24 from rows 7 and 23; the rest from the lane before.
        const __m256i above = _mm256_permute2x128_si256(_mm256_set1_epi16(owed[s + 1]), w.d[1], 0x20);
        const __m256i owed_a = _mm256_alignr_epi8(w.d[0], above, 14);
        const __m256i owed_b = _mm256_alignr_epi8(w.d[1], w.d[0], 14);
        __m256i index_a;
        __m256i index_b;
        const __m256i scaled_a = _mm256_add_epi16(_mm256_slli_epi16(_mm256_unpacklo_epi8(pixels, zero), 4), eight);
        const __m256i scaled_b = _mm256_add_epi16(_mm256_slli_epi16(_mm256_unpackhi_epi8(pixels, zero), 4), eight);
        const __m256i e_a = quantise<kInside>(scaled_a, owed_a, w.e[0], w.x[0], width, index_a);
        const __m256i e_b = quantise<kInside>(scaled_b, owed_b, w.e[1], w.x[1], width, index_b);
        out[t] = _mm256_packus_epi16(index_a, index_b);  // rows 0-15 | rows 16-31
        w.d[0] = _mm256_add_epi16(_mm256_slli_epi16(e_a, 1), _mm256_add_epi16(e_a, w.q[0]));
        w.d[1] = _mm256_add_epi16(_mm256_slli_epi16(e_b, 1), _mm256_add_epi16(e_b, w.q[1]));
        w.q[0] = _mm256_add_epi16(_mm256_slli_epi16(e_a, 2), _mm256_add_epi16(e_a, w.e[0]));
        w.q[1] = _mm256_add_epi16(_mm256_slli_epi16(e_b, 2), _mm256_add_epi16(e_b, w.e[1]));
        w.e[0] = e_a;
        w.e[1] = e_b;
        if (!kInside) {
            w.x[0] = _mm256_add_epi16(w.x[0], _mm256_set1_epi16(1));
            w.x[1] = _mm256_add_epi16(w.x[1], _mm256_set1_epi16(1));
        }
        // The last row's cell of pixel s - 2 * last - 1, for the row after the band.
        if (kFull) {
            owed[s - kSkew * (kWideBandRows - 1)] = static_cast<std::int16_t>(
                _mm_extract_epi16(_mm256_extracti128_si256(w.d[1], 1), 7));
        } else {
            alignas(32) std::int16_t lanes[2 * 16];
            _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), w.d[0]);
            _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 16), w.d[1]);
            owed[s - kSkew * last] = lanes[lane_of(last)];
        }
    }
}

// The interleaving of elements of one width, within each 128-bit half; each is inlined.
struct Unpack16 {
    SORNDEC_AVX2 static __m256i low(__m256i a, __m256i b) { return _mm256_unpacklo_epi16(a, b); }
    SORNDEC_AVX2 static __m256i high(__m256i a, __m256i b) { return _mm256_unpackhi_epi16(a, b); }
};
struct Unpack32 {
    SORNDEC_AVX2 static __m256i low(__m256i a, __m256i b) { return _mm256_unpacklo_epi32(a, b); }
    SORNDEC_AVX2 static __m256i high(__m256i a, __m256i b) { return _mm256_unpackhi_epi32(a, b); }
};
struct Unpack64 {
    SORNDEC_AVX2 static __m256i low(__m256i a, __m256i b) { return _mm256_unpacklo_epi64(a, b); }
    SORNDEC_AVX2 static __m256i high(__m256i a, __m256i b) { return _mm256_unpackhi_epi64(a, b); }
};

// The last two rounds of both transposes, on four registers: the pairs 0, 1 and 2, 3
// interleaved by Narrow, then the low and the high results of the two by Wide.
template <class Narrow, class Wide>
[[gnu::always_inline]] SORNDEC_AVX2 inline void interleave_four(const __m256i* in, __m256i* out) {
    const __m256i low01 = Narrow::low(in[0], in[1]);
    const __m256i high01 = Narrow::high(in[0], in[1]);
    const __m256i low23 = Narrow::low(in[2], in[3]);
    const __m256i high23 = Narrow::high(in[2], in[3]);
    out[0] = Wide::low(low01, low23);
    out[1] = Wide::high(low01, low23);
    out[2] = Wide::low(high01, high23);
    out[3] = Wide::high(high01, high23);
}

// rows_to_steps and steps_to_rows on both halves at once: rows 0-15 in the low halves of
// the registers, 16-31 in the high ones.
[[gnu::always_inline]] SORNDEC_AVX2 inline void wide_rows_to_steps(const __m256i* rows, __m256i* steps) {
    __m256i u[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) u[i] = _mm256_unpacklo_epi8(rows[2 * i], rows[2 * i + 1]);
    __m256i low[4];
    __m256i top[4];
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        low[k] = _mm256_unpacklo_epi16(u[2 * k], u[2 * k + 1]);
        top[k] = _mm256_unpackhi_epi16(u[2 * k], u[2 * k + 1]);
    }
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half) {
        interleave_four<Unpack32, Unpack64>(half == 0 ? low : top, steps + 4 * half);
    }
}

[[gnu::always_inline]] SORNDEC_AVX2 inline void wide_steps_to_rows(const __m256i* steps, __m256i* rows) {
    __m256i top[4];
    __m256i bottom[4];
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i) {
        top[i] = _mm256_unpacklo_epi8(steps[2 * i], steps[2 * i + 1]);
        bottom[i] = _mm256_unpackhi_epi8(steps[2 * i], steps[2 * i + 1]);
    }
#pragma GCC unroll 2
    for (int half = 0; half < 2; ++half) {
        __m256i pairs[4];
        interleave_four<Unpack16, Unpack32>(half == 0 ? top : bottom, pairs);
#pragma GCC unroll 4
        for (int p = 0; p < 4; ++p) {
            rows[8 * half + 2 * p] = pairs[p];
            rows[8 * half + 2 * p + 1] = _mm256_unpackhi_epi64(pairs[p], pairs[p]);
        }
    }
}

// Both halves inside their rows: row j's 8 pixels from s0 - 2j, row 16 + j's from b0 - 2j.
// No prefetch: the rows were decoded a moment ago and are still in the cache, and asking
// for them again measured slower.
[[gnu::always_inline]] SORNDEC_AVX2 inline void load_both_inside(BYTE* const* rows, std::ptrdiff_t s0,
                                                                 std::ptrdiff_t b0, __m256i* in) {
    __m256i r[kHalf];
#pragma GCC unroll 16
    for (std::ptrdiff_t j = 0; j < kHalf; ++j) {
        const BYTE* top = rows[j] + s0 - kSkew * j;
        const BYTE* bottom = rows[kHalf + j] + b0 - kSkew * j;
        r[j] = _mm256_set_m128i(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)),
                                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)));
    }
    wide_rows_to_steps(r, in);
}

[[gnu::always_inline]] SORNDEC_AVX2 inline void store_both_inside(BYTE* const* rows, std::ptrdiff_t s0,
                                                                  std::ptrdiff_t b0, const __m256i* out) {
    __m256i r[kHalf];
    wide_steps_to_rows(out, r);
#pragma GCC unroll 16
    for (std::ptrdiff_t j = 0; j < kHalf; ++j) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows[j] + s0 - kSkew * j), _mm256_castsi256_si128(r[j]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(rows[kHalf + j] + b0 - kSkew * j),
                         _mm256_extracti128_si256(r[j], 1));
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
        __m256i in[kChunkSteps];
        __m256i out[kChunkSteps];
        if (top_inside && bottom_inside) {
            load_both_inside(rows, s0, b0, in);
            sweep_chunk<true, true>(w, in, out, owed, s0, width_vec, last);
            w.x[0] = _mm256_add_epi16(w.x[0], _mm256_set1_epi16(kChunkSteps));
            w.x[1] = _mm256_add_epi16(w.x[1], _mm256_set1_epi16(kChunkSteps));
            store_both_inside(rows, s0, b0, out);
            continue;
        }
        // Near the ends one half is often inside its rows while the other is not.
        __m128i top[kChunkSteps];
        __m128i bottom[kChunkSteps];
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
        for (int t = 0; t < kChunkSteps; ++t) in[t] = _mm256_set_m128i(bottom[t], top[t]);
        if (full) {
            sweep_chunk<false, true>(w, in, out, owed, s0, width_vec, last);
        } else {
            sweep_chunk<false, false>(w, in, out, owed, s0, width_vec, last);
        }
        for (int t = 0; t < kChunkSteps; ++t) {
            top[t] = _mm256_castsi256_si128(out[t]);
            bottom[t] = _mm256_extracti128_si256(out[t], 1);
        }
        if (top_inside) {
            store_inside(rows, s0, top);
        } else {
            store_chunk(rows, count < kHalf ? count : kHalf, s0, width, top);
        }
        if (bottom_inside) {
            store_inside(bottom_rows, b0, bottom);
        } else if (bottom_count > 0) {
            store_chunk(bottom_rows, bottom_count, b0, width, bottom);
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
