// SSSE3 forms of the pixel kernels (16 bytes at a time). Each function carries its own target
// attribute, so nothing else in the build is compiled for SSSE3; the ends of rows go to the
// scalar kernels.
#include "gdi/pixel_kernels.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "gdi/nearest_colors_frame.h"
#include "gdi/rop_prefetch.h"

// Converts pixel rows, applies raster operations and finds nearest colours in 16-byte vectors.
// Each row kernel loops while a whole block fits, then passes the advanced pointers and the
// remaining count to the same entry of scalar_kernels(), so a row shorter than one block is done
// entirely there. ssse3_kernels() is the way in: its table starts as a copy of the scalar one and
// has these functions put over it. On x86-64 the caller must know that the processor has SSSE3
// before calling through that table; elsewhere the scalar table itself is returned.
#define VMR_SSSE3 __attribute__((target("ssse3")))

namespace win16::gdi {

namespace {

// Spreads four 3-byte pixels (the low 12 bytes) into four 32-bit XRGB values.
VMR_SSSE3 __m128i spread_bgr(__m128i v) {
    // An order byte of -1 has its top bit set, which makes the shuffle write 0, so the unused top
    // byte of each value is clear. Input bytes 12-15 are ignored.
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    return _mm_shuffle_epi8(v, order);
}

VMR_SSSE3 void bgr24_to_xrgb(const std::uint8_t* src, int width, std::uint32_t* out) {
    int x = 0;
    // Sixteen pixels are 48 bytes, exactly the three loads below, so the loop does not read past
    // the row's last pixel.
    for (; x + 16 <= width; x += 16) {
        const std::uint8_t* p = src + 3 * x;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        auto* o = reinterpret_cast<__m128i*>(out + x);
        _mm_storeu_si128(o, spread_bgr(a));
        // Pixels 4-7 start at byte 12 and straddle two loads: this joins the last 4 bytes of a to
        // the first 12 of b. The next two steps take bytes 24-35 and 36-47 in the same way.
        _mm_storeu_si128(o + 1, spread_bgr(_mm_alignr_epi8(b, a, 12)));
        _mm_storeu_si128(o + 2, spread_bgr(_mm_alignr_epi8(c, b, 8)));
        _mm_storeu_si128(o + 3, spread_bgr(_mm_srli_si128(c, 4)));
    }
    scalar_kernels().bgr24_to_xrgb(src + 3 * x, width - x, out + x);
}

// The 256-entry table as sixteen 16-entry ones, each looked up with a byte shuffle: an
// index whose high nibble is not the table's comes out of the shuffle as 0 (its top bit set
// by a saturating add), so OR-ing the sixteen answers leaves each index's own.
VMR_SSSE3 void index8_to_index(const std::uint8_t* src, int width, const std::uint8_t* lut, std::uint8_t* out) {
    __m128i tables[16];
    // All 256 entries are loaded whatever the row holds, so lut must be that long even if only low
    // indexes occur.
    for (int h = 0; h < 16; ++h) tables[h] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lut + 16 * h));
    // Adding 0x70 leaves 0x00-0x0F below 0x80 with the low nibble intact and takes anything larger
    // to 0x80 or more. The add must saturate: 0xF5 would otherwise wrap to 0x65 and pick entry 5.
    const __m128i lift = _mm_set1_epi8(0x70);
    const __m128i next_nibble = _mm_set1_epi8(0x10);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        // Subtracting 16 for each table in turn brings that table's indexes to 0-15.
        __m128i indexes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i values = _mm_setzero_si128();
        for (int h = 0; h < 16; ++h) {
            values = _mm_or_si128(values, _mm_shuffle_epi8(tables[h], _mm_adds_epu8(indexes, lift)));
            // This subtraction must wrap, not saturate. Index 0x25 becomes 0x05 at table 2 and
            // picks its entry 5, then wraps to 0xF5 and stays above 0x0F through table 15, so it
            // is answered once.
            indexes = _mm_sub_epi8(indexes, next_nibble);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), values);
    }
    scalar_kernels().index8_to_index(src + x, width - x, lut, out + x);
}

// Sixteen bytes of 4-bit pixels as 32 bytes of indexes, in order.
struct Nibbles {
    __m128i first;
    __m128i second;
};
VMR_SSSE3 Nibbles split_nibbles(__m128i v) {
    const __m128i low4 = _mm_set1_epi8(0x0F);
    // SSE has no shift of single bytes. The 16-bit shift brings bits of the neighbouring byte into
    // the high nibble, and the mask removes them.
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), low4);
    const __m128i low = _mm_and_si128(v, low4);
    // The high nibble is the left pixel, so it goes first: byte 0x3A gives 3, then 10.
    return Nibbles{_mm_unpacklo_epi8(high, low), _mm_unpackhi_epi8(high, low)};
}

VMR_SSSE3 void index4_to_index(const std::uint8_t* src, int width, const std::uint8_t* lut, std::uint8_t* out) {
    const __m128i table = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lut));
    int x = 0;
    // x stays a multiple of 32, so x / 2 is exact and the scalar tail starts at a byte's high
    // nibble.
    for (; x + 32 <= width; x += 32) {
        const Nibbles n = split_nibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x / 2)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_shuffle_epi8(table, n.first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 16), _mm_shuffle_epi8(table, n.second));
    }
    scalar_kernels().index4_to_index(src + x / 2, width - x, lut, out + x);
}

// The 16-entry table as four tables of bytes, one for each byte of the 32-bit values.
struct BytePlanes {
    __m128i plane[4];
};
VMR_SSSE3 BytePlanes byte_planes(const std::uint32_t* lut) {
    // The alignment is required by the aligned load below.
    alignas(16) std::uint8_t bytes[4][16];
    for (int i = 0; i < 16; ++i) {
        for (int b = 0; b < 4; ++b) bytes[b][i] = static_cast<std::uint8_t>(lut[i] >> (8 * b));
    }
    BytePlanes planes;
    for (int b = 0; b < 4; ++b) planes.plane[b] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes[b]));
    return planes;
}

// Sixteen indexes to sixteen 32-bit values.
VMR_SSSE3 void look_up_16(const BytePlanes& planes, __m128i indexes, std::uint32_t* out) {
    const __m128i b0 = _mm_shuffle_epi8(planes.plane[0], indexes);
    const __m128i b1 = _mm_shuffle_epi8(planes.plane[1], indexes);
    const __m128i b2 = _mm_shuffle_epi8(planes.plane[2], indexes);
    const __m128i b3 = _mm_shuffle_epi8(planes.plane[3], indexes);
    // Two rounds of interleaving rebuild the values: for 0x00112233 the planes give 33, 22, 11 and
    // 00; the first round pairs 33 22 and 11 00, the second joins the pairs in little-endian
    // order. The low halves hold indexes 0-7, the high halves 8-15.
    const __m128i low01 = _mm_unpacklo_epi8(b0, b1);
    const __m128i high01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i low23 = _mm_unpacklo_epi8(b2, b3);
    const __m128i high23 = _mm_unpackhi_epi8(b2, b3);
    auto* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o, _mm_unpacklo_epi16(low01, low23));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(low01, low23));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(high01, high23));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(high01, high23));
}

VMR_SSSE3 void index4_to_xrgb(const std::uint8_t* src, int width, const std::uint32_t* lut, std::uint32_t* out) {
    const BytePlanes planes = byte_planes(lut);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const Nibbles n = split_nibbles(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x / 2)));
        look_up_16(planes, n.first, out + x);
        look_up_16(planes, n.second, out + x + 16);
    }
    scalar_kernels().index4_to_xrgb(src + x / 2, width - x, lut, out + x);
}

struct RopVectors {
    __m128i constant, with_dest, with_source, with_both, mask;
};
VMR_SSSE3 RopVectors rop_vectors(const RopTerms& t) {
    const auto splat = [](std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); };
    return RopVectors{splat(t.constant), splat(t.with_dest), splat(t.with_source), splat(t.with_both), splat(t.mask)};
}

VMR_SSSE3 void rop_row(std::uint8_t* dest, const std::uint8_t* src, std::size_t bytes, const RopTerms& terms) {
    const RopVectors k = rop_vectors(terms);
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        // i advances by 16, so this asks once for every 64 bytes rather than on each pass.
        if ((i & 63) == 0) {
            prefetch_ahead(src + i, dest + i);
        }
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        const __m128i sd = _mm_and_si128(s, d);
        // The result is constant ^ (with_dest & d) ^ (with_source & s) ^ (with_both & s & d),
        // which can express any operation on two bits. An OR, for instance, sets the last three
        // terms and clears the constant: 1 and 1 give 1 ^ 1 ^ 1 = 1.
        __m128i r = _mm_xor_si128(k.constant, _mm_and_si128(k.with_dest, d));
        r = _mm_xor_si128(r, _mm_xor_si128(_mm_and_si128(k.with_source, s), _mm_and_si128(k.with_both, sd)));
        // The mask drops bits a pixel may not use: with 0x01 in each byte, inverting 0 stores 1
        // and not 0xFF.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_and_si128(r, k.mask));
    }
    // i is a multiple of 16 here, so the tail starts on the lowest byte of the 32-bit terms and
    // stays in step with them.
    scalar_kernels().rop_row(dest + i, src + i, bytes - i, terms);
}

// The two source terms are left out of the vector loop, so the operation must not depend on a
// source.
VMR_SSSE3 void rop_dest_row(std::uint8_t* dest, std::size_t bytes, const RopTerms& terms) {
    const RopVectors k = rop_vectors(terms);
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        const __m128i r = _mm_xor_si128(k.constant, _mm_and_si128(k.with_dest, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_and_si128(r, k.mask));
    }
    scalar_kernels().rop_dest_row(dest + i, bytes - i, terms);
}

// The 32 blues of one red and green in eight registers. SSSE3 has no 32-bit minimum or
// blend: the nearer lanes are picked by masks.
VMR_SSSE3 void nearest_blues(const std::int32_t* red_green, const std::int32_t* blue, int count, std::uint8_t* out) {
    __m128i best[8];
    __m128i index[8];
    for (int v = 0; v < 8; ++v) {
        best[v] = _mm_set1_epi32(0x7FFFFFFF);
        index[v] = _mm_setzero_si128();
    }
    for (int i = 0; i < count; ++i) {
        const __m128i base = _mm_set1_epi32(red_green[i]);
        const __m128i which = _mm_set1_epi32(i);
        const auto* row = reinterpret_cast<const __m128i*>(blue + static_cast<std::size_t>(i) * 32);
        for (int v = 0; v < 8; ++v) {
            // Each candidate has one red-green part and a row of 32 blue parts. Their sum is
            // compared as signed, so it must fit in 31 bits.
            const __m128i d = _mm_add_epi32(base, _mm_loadu_si128(row + v));
            // The comparison is strict, so on a tie the lower index stays. With a count of 0 all
            // 32 answers are 0.
            const __m128i nearer = _mm_cmpgt_epi32(best[v], d);
            best[v] = _mm_or_si128(_mm_and_si128(nearer, d), _mm_andnot_si128(nearer, best[v]));
            index[v] = _mm_or_si128(_mm_and_si128(nearer, which), _mm_andnot_si128(nearer, index[v]));
        }
    }
    // Both packing steps saturate, so indexes up to 255 come through unchanged and larger ones
    // would become 255: count may be at most 256.
    const __m128i w0 = _mm_packs_epi32(index[0], index[1]);
    const __m128i w1 = _mm_packs_epi32(index[2], index[3]);
    const __m128i w2 = _mm_packs_epi32(index[4], index[5]);
    const __m128i w3 = _mm_packs_epi32(index[6], index[7]);
    auto* o = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(o, _mm_packus_epi16(w0, w1));
    _mm_storeu_si128(o + 1, _mm_packus_epi16(w2, w3));
}

VMR_SSSE3 void nearest_colors(const Rgb* colors, int count, std::uint8_t* out) {
    search_nearest_colors<nearest_blues>(colors, count, out);
}

}  // namespace

const PixelKernels& ssse3_kernels() {
    static const PixelKernels kernels = [] {
        // Entries not replaced below keep their scalar form.
        PixelKernels k = scalar_kernels();
        k.bgr24_to_xrgb = bgr24_to_xrgb;
        k.index8_to_index = index8_to_index;
        k.index4_to_xrgb = index4_to_xrgb;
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
const PixelKernels& ssse3_kernels() { return scalar_kernels(); }
}  // namespace win16::gdi

#endif
