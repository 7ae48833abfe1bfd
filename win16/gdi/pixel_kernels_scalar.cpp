// The reference forms of the pixel kernels: plain loops, one pixel (or one word) at a time.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "gdi/pixel_kernels.h"

namespace win16::gdi {

namespace {

void bgr24_to_xrgb(const std::uint8_t* src, int width, std::uint32_t* out) {
    for (int x = 0; x < width; ++x, src += 3) {
        out[x] = std::uint32_t{src[0]} | std::uint32_t{src[1]} << 8 | std::uint32_t{src[2]} << 16;
    }
}

void bgr24_to_index(const std::uint8_t* src, int width, const std::uint8_t* table, std::uint8_t* out) {
    for (int x = 0; x < width; ++x, src += 3) {
        out[x] = table[(src[2] >> 3) << 10 | (src[1] >> 3) << 5 | src[0] >> 3];
    }
}

void index8_to_xrgb(const std::uint8_t* src, int width, const std::uint32_t* lut, std::uint32_t* out) {
    for (int x = 0; x < width; ++x) out[x] = lut[src[x]];
}

void index8_to_index(const std::uint8_t* src, int width, const std::uint8_t* lut, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) out[x] = lut[src[x]];
}

void index4_to_xrgb(const std::uint8_t* src, int width, const std::uint32_t* lut, std::uint32_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t pair = src[x >> 1];
        out[x] = lut[(x & 1) ? pair & 0x0F : pair >> 4];
    }
}

void index4_to_index(const std::uint8_t* src, int width, const std::uint8_t* lut, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
        const std::uint8_t pair = src[x >> 1];
        out[x] = lut[(x & 1) ? pair & 0x0F : pair >> 4];
    }
}

std::uint32_t rop_word(std::uint32_t s, std::uint32_t d, const RopTerms& t) {
    return (t.constant ^ (t.with_dest & d) ^ (t.with_source & s) ^ (t.with_both & s & d)) & t.mask;
}

// Words first, then the bytes of a byte format's row that do not fill a word (an XRGB32
// row always does).
void rop_row(std::uint8_t* dest, const std::uint8_t* src, std::size_t bytes, const RopTerms& terms) {
    std::size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        std::uint32_t s;
        std::uint32_t d;
        std::memcpy(&s, src + i, 4);
        std::memcpy(&d, dest + i, 4);
        d = rop_word(s, d, terms);
        std::memcpy(dest + i, &d, 4);
    }
    for (; i < bytes; ++i) dest[i] = static_cast<std::uint8_t>(rop_word(src[i], dest[i], terms));
}

void rop_dest_row(std::uint8_t* dest, std::size_t bytes, const RopTerms& terms) {
    std::size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        std::uint32_t d;
        std::memcpy(&d, dest + i, 4);
        d = rop_word(0, d, terms);
        std::memcpy(dest + i, &d, 4);
    }
    for (; i < bytes; ++i) dest[i] = static_cast<std::uint8_t>(rop_word(0, dest[i], terms));
}

// A word of four equal bytes (black, white, any byte format) is a memset. Other words on
// x86-64 go down as one string store, which like memset writes whole cache lines without
// reading them first (measured twice as fast as a loop of vector stores on a screen).
void fill_row(std::uint8_t* dest, std::size_t bytes, std::uint32_t word) {
    if ((word & 0xFF) * 0x01010101u == word) {
        std::memset(dest, static_cast<int>(word & 0xFF), bytes);
        return;
    }
    std::size_t i = bytes & ~std::size_t{3};
#if defined(__x86_64__)
    std::uint8_t* at = dest;
    std::size_t words = i / 4;
    asm volatile("rep stosl" : "+D"(at), "+c"(words) : "a"(word) : "memory");
#else
    for (std::size_t w = 0; w < i; w += 4) std::memcpy(dest + w, &word, 4);
#endif
    for (; i < bytes; ++i) dest[i] = static_cast<std::uint8_t>(word >> (8 * (i & 3)));
}

// SSE2 is part of baseline x86-64, so the scalar path streams too.
void stream_row(std::uint8_t* dest, const std::uint8_t* src, std::size_t bytes) {
#if defined(__x86_64__)
    const std::size_t head = std::min(bytes, (64 - (reinterpret_cast<std::uintptr_t>(dest) & 63)) & 63);
    std::memcpy(dest, src, head);
    std::size_t i = head;
    for (; i + 64 <= bytes; i += 64) {
        const auto* s = reinterpret_cast<const __m128i*>(src + i);
        auto* d = reinterpret_cast<__m128i*>(dest + i);
        const __m128i a = _mm_loadu_si128(s);
        const __m128i b = _mm_loadu_si128(s + 1);
        const __m128i c = _mm_loadu_si128(s + 2);
        const __m128i e = _mm_loadu_si128(s + 3);
        _mm_stream_si128(d, a);
        _mm_stream_si128(d + 1, b);
        _mm_stream_si128(d + 2, c);
        _mm_stream_si128(d + 3, e);
    }
    std::memcpy(dest + i, src + i, bytes - i);
#else
    std::memcpy(dest, src, bytes);
#endif
}

void nearest_colors(const Rgb* colors, int count, std::uint8_t* out) {
    for (unsigned key = 0; key < kInverseColors; ++key) {
        const Rgb c{expand5(key >> 10), expand5((key >> 5) & 31), expand5(key & 31)};
        int best = 0;
        int best_distance = color_distance(c, colors[0]);
        for (int i = 1; i < count && best_distance != 0; ++i) {
            const int d = color_distance(c, colors[i]);
            if (d < best_distance) {
                best = i;
                best_distance = d;
            }
        }
        out[key] = static_cast<std::uint8_t>(best);
    }
}

}  // namespace

const PixelKernels& scalar_kernels() {
    static constexpr PixelKernels kernels{bgr24_to_xrgb,  bgr24_to_index,  index8_to_xrgb, index8_to_index,
                                          index4_to_xrgb, index4_to_index, rop_row,        rop_dest_row,
                                          fill_row,       stream_row,      nearest_colors};
    return kernels;
}

void stream_fill_row(std::uint8_t* dest, std::size_t bytes, std::uint32_t word) {
#if defined(__x86_64__)
    // The head keeps the word's phase: a row of 32-bit pixels starts on a 4-byte boundary,
    // and a byte format's word is four equal bytes.
    const std::size_t head = std::min(bytes, (64 - (reinterpret_cast<std::uintptr_t>(dest) & 63)) & 63);
    fill_row(dest, head, word);
    const __m128i v = _mm_set1_epi32(static_cast<int>(word));
    std::size_t i = head;
    for (; i + 64 <= bytes; i += 64) {
        auto* d = reinterpret_cast<__m128i*>(dest + i);
        _mm_stream_si128(d, v);
        _mm_stream_si128(d + 1, v);
        _mm_stream_si128(d + 2, v);
        _mm_stream_si128(d + 3, v);
    }
    fill_row(dest + i, bytes - i, word);
#else
    fill_row(dest, bytes, word);
#endif
}

void stream_fence() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

RopTerms rop_terms(std::uint8_t rop3, std::uint32_t pattern, PixelFormat format) {
    const bool wide = format == PixelFormat::Xrgb32;
    const std::uint32_t p = wide ? pattern : (pattern & 0xFF) * 0x01010101u;
    const std::uint32_t mask = wide ? value_mask(format) : value_mask(format) * 0x01010101u;
    // The four truth values for a pattern bit of 0 (low nibble) or 1 (high nibble), turned
    // into the coefficients of 1, d, s and s & d; a pattern bit picks its nibble's.
    const auto word = [p](unsigned for_zero, unsigned for_one) { return (for_zero ? ~p : 0u) | (for_one ? p : 0u); };
    const auto coefficients = [](unsigned nibble) {
        const unsigned t0 = nibble & 1, t1 = nibble >> 1 & 1, t2 = nibble >> 2 & 1, t3 = nibble >> 3 & 1;
        return std::array<unsigned, 4>{t0, t0 ^ t1, t0 ^ t2, t0 ^ t1 ^ t2 ^ t3};
    };
    const auto zero = coefficients(rop3 & 0x0F);
    const auto one = coefficients(rop3 >> 4);
    return RopTerms{word(zero[0], one[0]), word(zero[1], one[1]), word(zero[2], one[2]), word(zero[3], one[3]), mask};
}

}  // namespace win16::gdi
