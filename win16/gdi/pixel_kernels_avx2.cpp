// AVX2 forms of the pixel kernels (32 bytes at a time). Each function carries its own target
// attribute, so nothing else in the build is compiled for AVX2; the ends of rows go to the
// scalar kernels. 4-bit pixels to XRGB32 keep the SSSE3 form, which measured faster here
// than looking up eight at a time with lane permutations.
#include "gdi/pixel_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "gdi/nearest_colors_frame.h"
#include "gdi/rop_prefetch.h"

#define VMR_AVX2 __attribute__((target("avx2")))

namespace win16::gdi {

namespace {

VMR_AVX2 __m256i load256(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
VMR_AVX2 void store256(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }

// Eight pixels from two 16-byte loads, 12 bytes apart: each half spreads four pixels.
VMR_AVX2 __m256i spread_bgr_halves(const std::uint8_t* p) {
    const __m256i order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                           0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i v = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
    return _mm256_shuffle_epi8(v, order);
}

// Each load takes 16 bytes for 12, so the loops stop while 4 bytes of the row are left.
VMR_AVX2 void bgr24_to_xrgb(const std::uint8_t* src, int width, std::uint32_t* out) {
    int x = 0;
    for (; 3 * (x + 32) + 4 <= 3 * width; x += 32) {
        const std::uint8_t* p = src + 3 * x;
        store256(out + x, spread_bgr_halves(p));
        store256(out + x + 8, spread_bgr_halves(p + 24));
        store256(out + x + 16, spread_bgr_halves(p + 48));
        store256(out + x + 24, spread_bgr_halves(p + 72));
    }
    for (; 3 * (x + 8) + 4 <= 3 * width; x += 8) store256(out + x, spread_bgr_halves(src + 3 * x));
    scalar_kernels().bgr24_to_xrgb(src + 3 * x, width - x, out + x);
}

// The low byte of each of eight 32-bit lanes, in order, as eight bytes.
VMR_AVX2 long long low_bytes(__m256i v) {
    const __m256i gather = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                            0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(v, gather),
                                                       _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1));
    return _mm_cvtsi128_si64(_mm256_castsi256_si128(packed));
}

VMR_AVX2 void store_low_bytes(std::uint8_t* out, __m256i v) {
    const long long bytes = low_bytes(v);
    __builtin_memcpy(out, &bytes, 8);
}

// The table is read four bytes at a time at each colour's place; only the first is used.
VMR_AVX2 void bgr24_to_index(const std::uint8_t* src, int width, const std::uint8_t* table, std::uint8_t* out) {
    const auto* base = reinterpret_cast<const int*>(table);
    const __m256i red = _mm256_set1_epi32(0x7C00);
    const __m256i green = _mm256_set1_epi32(0x03E0);
    const __m256i blue = _mm256_set1_epi32(0x001F);
    int x = 0;
    for (; 3 * (x + 8) + 4 <= 3 * width; x += 8) {
        const __m256i v = spread_bgr_halves(src + 3 * x);
        const __m256i key = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(v, 9), red),
                                                            _mm256_and_si256(_mm256_srli_epi32(v, 6), green)),
                                            _mm256_and_si256(_mm256_srli_epi32(v, 3), blue));
        store_low_bytes(out + x, _mm256_i32gather_epi32(base, key, 1));
    }
    scalar_kernels().bgr24_to_index(src + 3 * x, width - x, table, out + x);
}

VMR_AVX2 void index8_to_xrgb(const std::uint8_t* src, int width, const std::uint32_t* lut, std::uint32_t* out) {
    const auto* base = reinterpret_cast<const int*>(lut);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i indexes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + x)));
        store256(out + x, _mm256_i32gather_epi32(base, indexes, 4));
    }
    scalar_kernels().index8_to_xrgb(src + x, width - x, lut, out + x);
}

// The 256-entry table as sixteen 16-entry ones, each looked up with a byte shuffle: an
// index whose high nibble is not the table's comes out of the shuffle as 0 (its top bit set
// by a saturating add), so OR-ing the sixteen answers leaves each index's own.
VMR_AVX2 void index8_to_index(const std::uint8_t* src, int width, const std::uint8_t* lut, std::uint8_t* out) {
    __m256i tables[16];
    for (int h = 0; h < 16; ++h) {
        tables[h] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lut + 16 * h)));
    }
    const __m256i lift = _mm256_set1_epi8(0x70);
    const __m256i next_nibble = _mm256_set1_epi8(0x10);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        // Subtracting 16 for each table in turn brings that table's indexes to 0-15.
        __m256i indexes = load256(src + x);
        __m256i values = _mm256_setzero_si256();
        for (int h = 0; h < 16; ++h) {
            values = _mm256_or_si256(values, _mm256_shuffle_epi8(tables[h], _mm256_adds_epu8(indexes, lift)));
            indexes = _mm256_sub_epi8(indexes, next_nibble);
        }
        store256(out + x, values);
    }
    scalar_kernels().index8_to_index(src + x, width - x, lut, out + x);
}

// Thirty-two bytes of 4-bit pixels as 64 bytes of indexes, in order.
struct Nibbles {
    __m256i first;
    __m256i second;
};
VMR_AVX2 Nibbles split_nibbles(__m256i v) {
    const __m256i low4 = _mm256_set1_epi8(0x0F);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi16(v, 4), low4);
    const __m256i low = _mm256_and_si256(v, low4);
    // Unpacking works within each 16-byte half; the two halves are put back in order after.
    const __m256i a = _mm256_unpacklo_epi8(high, low);
    const __m256i b = _mm256_unpackhi_epi8(high, low);
    return Nibbles{_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31)};
}

VMR_AVX2 void index4_to_index(const std::uint8_t* src, int width, const std::uint8_t* lut, std::uint8_t* out) {
    const __m256i table = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lut)));
    int x = 0;
    for (; x + 64 <= width; x += 64) {
        const Nibbles n = split_nibbles(load256(src + x / 2));
        store256(out + x, _mm256_shuffle_epi8(table, n.first));
        store256(out + x + 32, _mm256_shuffle_epi8(table, n.second));
    }
    scalar_kernels().index4_to_index(src + x / 2, width - x, lut, out + x);
}

struct RopVectors {
    __m256i constant, with_dest, with_source, with_both, mask;
};
VMR_AVX2 __m256i splat(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
VMR_AVX2 RopVectors rop_vectors(const RopTerms& t) {
    return RopVectors{splat(t.constant), splat(t.with_dest), splat(t.with_source), splat(t.with_both), splat(t.mask)};
}

VMR_AVX2 __m256i rop(const RopVectors& k, __m256i s, __m256i d) {
    const __m256i r = _mm256_xor_si256(
        _mm256_xor_si256(k.constant, _mm256_and_si256(k.with_dest, d)),
        _mm256_xor_si256(_mm256_and_si256(k.with_source, s), _mm256_and_si256(k.with_both, _mm256_and_si256(s, d))));
    return _mm256_and_si256(r, k.mask);
}

VMR_AVX2 void rop_row(std::uint8_t* dest, const std::uint8_t* src, std::size_t bytes, const RopTerms& terms) {
    const RopVectors k = rop_vectors(terms);
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        prefetch_ahead(src + i, dest + i);
        const __m256i r0 = rop(k, load256(src + i), load256(dest + i));
        const __m256i r1 = rop(k, load256(src + i + 32), load256(dest + i + 32));
        store256(dest + i, r0);
        store256(dest + i + 32, r1);
    }
    for (; i + 32 <= bytes; i += 32) store256(dest + i, rop(k, load256(src + i), load256(dest + i)));
    scalar_kernels().rop_row(dest + i, src + i, bytes - i, terms);
}

VMR_AVX2 void rop_dest_row(std::uint8_t* dest, std::size_t bytes, const RopTerms& terms) {
    const RopVectors k = rop_vectors(terms);
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        prefetch_dest_ahead(dest + i);
        const __m256i r0 = rop(k, zero, load256(dest + i));
        const __m256i r1 = rop(k, zero, load256(dest + i + 32));
        store256(dest + i, r0);
        store256(dest + i + 32, r1);
    }
    for (; i + 32 <= bytes; i += 32) store256(dest + i, rop(k, zero, load256(dest + i)));
    scalar_kernels().rop_dest_row(dest + i, bytes - i, terms);
}

// The 32 blues of one red and green in four registers.
VMR_AVX2 void nearest_blues(const std::int32_t* red_green, const std::int32_t* blue, int count, std::uint8_t* out) {
    __m256i best[4];
    __m256i index[4];
    for (int v = 0; v < 4; ++v) {
        best[v] = _mm256_set1_epi32(0x7FFFFFFF);
        index[v] = _mm256_setzero_si256();
    }
    for (int i = 0; i < count; ++i) {
        const __m256i base = _mm256_set1_epi32(red_green[i]);
        const __m256i which = _mm256_set1_epi32(i);
        const std::int32_t* row = blue + static_cast<std::size_t>(i) * 32;
        for (int v = 0; v < 4; ++v) {
            const __m256i d = _mm256_add_epi32(base, load256(row + 8 * v));
            const __m256i nearer = _mm256_cmpgt_epi32(best[v], d);
            best[v] = _mm256_min_epi32(best[v], d);
            index[v] = _mm256_blendv_epi8(index[v], which, nearer);
        }
    }
    // Packing works within halves: the words come out as 0-3 4-7 ... of each half in turn,
    // which one permutation puts back in order.
    const __m256i words01 = _mm256_packs_epi32(index[0], index[1]);
    const __m256i words23 = _mm256_packs_epi32(index[2], index[3]);
    const __m256i bytes = _mm256_packus_epi16(words01, words23);
    store256(out, _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
}

VMR_AVX2 void nearest_colors(const Rgb* colors, int count, std::uint8_t* out) {
    search_nearest_colors<nearest_blues>(colors, count, out);
}

}  // namespace

const PixelKernels& avx2_kernels() {
    static const PixelKernels kernels = [] {
        PixelKernels k = ssse3_kernels();
        k.bgr24_to_xrgb = bgr24_to_xrgb;
        k.bgr24_to_index = bgr24_to_index;
        k.index8_to_xrgb = index8_to_xrgb;
        k.index8_to_index = index8_to_index;
        k.index4_to_index = index4_to_index;
        k.rop_row = rop_row;
        k.rop_dest_row = rop_dest_row;
        k.nearest_colors = nearest_colors;
        return k;
    }();
    return kernels;
}

}  // namespace win16::gdi

#else

namespace win16::gdi {
const PixelKernels& avx2_kernels() { return scalar_kernels(); }
}  // namespace win16::gdi

#endif
