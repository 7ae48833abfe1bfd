// wsprintf and its forms: the Win16 formatting language, written into a bounded buffer.

#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "win16/kernel.h"

namespace {

// Windows never wrote more than this many bytes, terminator included.
constexpr int kWindowsLimit = 1024;

// A fresh one is made for each '%', so no flag or width carries over to the next conversion.
struct Conversion {
    bool left = false;       // '-'
    bool alternate = false;  // '#'
    bool zero_pad = false;   // '0'
    int width = 0;
    int precision = -1;  // -1: none given
    bool long_arg = false;
};

// Characters beyond the room are dropped; the count says how many were stored.
class Output {
public:
    // `room` leaves out the terminator: the buffer must hold room + 1 bytes, because finish() may
    // write at dest[room].
    Output(char* dest, std::size_t room) : dest_(dest), room_(room) {}
    void put(char c) {
        if (length_ < room_) dest_[length_++] = c;
    }
    void put(const char* text, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) put(text[i]);
    }
    // A negative count writes nothing; put_field relies on this when the text is wider than the
    // field.
    void pad(char c, int count) {
        for (int i = 0; i < count; ++i) put(c);
    }
    // The result is the number of characters stored, not the length the full text would have had,
    // so a cut-off text can't be told from it.
    int finish() {
        dest_[length_] = '\0';
        return static_cast<int>(length_);
    }

private:
    char* dest_;
    std::size_t room_;
    std::size_t length_ = 0;
};

// Pads with blanks only, so '0' has no effect on %s and %c: "%05s" of "abc" gives two blanks and
// the text. Width never shortens a text.
void put_field(Output& out, const Conversion& conv, const char* text, std::size_t count) {
    const int fill = conv.width - static_cast<int>(count);
    if (!conv.left) out.pad(' ', fill);
    out.put(text, count);
    if (conv.left) out.pad(' ', fill);
}

// The sign comes apart from the magnitude, so one unsigned digit loop serves both signed and
// unsigned conversions.
void put_number(Output& out, const Conversion& conv, std::uint32_t magnitude, bool negative, int base, bool upper) {
    const char* digit_set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[16];
    int digit_count = 0;
    // Digits come out lowest first and are written back in reverse below. Testing at the end gives
    // zero its one digit, and 32 bits need at most 10 digits, well within the array.
    do {
        digits[digit_count++] = digit_set[magnitude % static_cast<std::uint32_t>(base)];
        magnitude /= static_cast<std::uint32_t>(base);
    } while (magnitude != 0);

    char prefix[2];
    int prefix_length = 0;
    if (negative) prefix[prefix_length++] = '-';
    if (base == 16 && conv.alternate) {
        prefix[prefix_length++] = '0';
        prefix[prefix_length++] = upper ? 'X' : 'x';
    }
    // For "%8.4d" of -42 there are 2 digits, 2 precision zeros and 1 prefix character, so the body
    // is 5 and the fill 3: "   -0042".
    const int precision_zeros = conv.precision > digit_count ? conv.precision - digit_count : 0;
    const int body = prefix_length + precision_zeros + digit_count;
    const int fill = conv.width > body ? conv.width - body : 0;

    // Blanks go before the prefix but zeros after it, so "%06d" of -42 gives "-00042". With '-'
    // the fill goes last and is always blanks.
    if (!conv.left && !conv.zero_pad) out.pad(' ', fill);
    out.put(prefix, static_cast<std::size_t>(prefix_length));
    if (!conv.left && conv.zero_pad) out.pad('0', fill);
    out.pad('0', precision_zeros);
    while (digit_count > 0) out.put(digits[--digit_count]);
    if (conv.left) out.pad(' ', fill);
}

// Moves the caller's pointer past the digits. With no digits the result is 0, so "%.s" means a
// precision of 0, not none.
int parse_count(const char*& p) {
    int value = 0;
    while (*p >= '0' && *p <= '9') {
        // Growth stops once the value reaches 10000, so it can't pass 99999 or overflow; the
        // remaining digits are still skipped and don't appear as text.
        if (value < 10000) value = value * 10 + (*p - '0');  // wider than any buffer
        ++p;
    }
    return value;
}

}  // namespace

// With no buffer or no size nothing is written, not even a terminator; a null format gives an
// empty string.
int wvsprintfn(LPSTR dest, int size, LPCSTR format, va_list args) {
    if (!dest || size <= 0) return 0;
    Output out(dest, static_cast<std::size_t>(size) - 1);
    if (!format) return out.finish();

    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        ++p;
        Conversion conv;
        // Flags may come in any order and repeat. In "%08d" the '0' is taken here and 8 is the
        // width; in "%10d" the loop stops at '1', so that zero belongs to the width.
        for (;; ++p) {
            if (*p == '-')
                conv.left = true;
            else if (*p == '#')
                conv.alternate = true;
            else if (*p == '0')
                conv.zero_pad = true;
            else
                break;
        }
        conv.width = parse_count(p);
        if (*p == '.') {
            ++p;
            conv.precision = parse_count(p);
        }
        if (*p == 'l') {
            conv.long_arg = true;
            ++p;
        }
        // Every argument is read as an int: WORD, int and char arrive promoted to int, and
        // DWORD and LONG are int-sized. A short form keeps the low 16 bits.
        switch (*p) {
            // The format ended inside a conversion; leaving now keeps the loop's ++p from stepping
            // past the terminator.
            case '\0': return out.finish();
            case 'd':
            case 'i': {
                const int raw = va_arg(args, int);
                // Without 'l' the low 16 bits are read as signed: 40000 prints as -25536 with %d
                // and as 40000 with %ld.
                const std::int32_t value = conv.long_arg ? static_cast<std::int32_t>(raw)
                                                         : static_cast<std::int16_t>(raw);
                // Negating the lowest 32-bit value would overflow in 32 bits, so the sign is
                // removed in 64.
                const std::int64_t wide = value;
                put_number(out, conv, static_cast<std::uint32_t>(wide < 0 ? -wide : wide), wide < 0, 10, false);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                const auto raw = static_cast<unsigned>(va_arg(args, int));
                // 0x12345 prints as 2345 with %x and as 12345 with %lx.
                const std::uint32_t value = conv.long_arg ? raw : (raw & 0xFFFFu);
                put_number(out, conv, value, false, *p == 'u' ? 10 : 16, *p == 'X');
                break;
            }
            case 'c': {
                const char c = static_cast<char>(va_arg(args, int));
                put_field(out, conv, &c, 1);
                break;
            }
            case 's': {
                const char* text = va_arg(args, const char*);
                if (!text) text = "(null)";
                // A precision also bounds the reading, so "%.8s" may be given eight characters
                // with no terminator after them.
                const std::size_t length = conv.precision >= 0 ? strnlen(text, static_cast<std::size_t>(conv.precision))
                                                               : std::strlen(text);
                put_field(out, conv, text, length);
                break;
            }
            default:
                // '%%' and, as a guess at Windows' handling, any unknown type: the character itself.
                out.put(*p);
                break;
        }
    }
    return out.finish();
}

// The caller's buffer size isn't known here, so dest must have room for the whole result, up to
// the 1024-byte limit.
int wvsprintf(LPSTR dest, LPCSTR format, va_list args) { return wvsprintfn(dest, kWindowsLimit, format, args); }

int wsprintf(LPSTR dest, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    const int length = wvsprintfn(dest, kWindowsLimit, format, args);
    va_end(args);
    return length;
}

// `size` counts the terminator: with size 4, "%d" of 12345 stores "123" and returns 3.
int wsprintfn(LPSTR dest, int size, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    const int length = wvsprintfn(dest, size, format, args);
    va_end(args);
    return length;
}
