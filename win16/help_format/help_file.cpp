/*
 * Turns a HelpFile into its byte format and back, and searches its topics. Encoding writes the
 * topics through a Writer into a payload, which wrap_help_payload frames with header and checksum.
 * Decoding works from the outside in: magic, version, size and checksum first, then a Reader
 * parses the payload, and links are checked last. read_topic and read_paragraph must take the
 * fields in exactly the order encode_help_file writes them, so a change on one side needs the same
 * change on the other.
 */
#include "help_format/help_file.h"

#include <array>
#include <cstring>

#include "base/bounded_file.h"
#include "base/quoted_text.h"

namespace win16::help {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'V', 'M', 'R', 'H', 'L', 'P', 0x01, 0x1A};
// 8 bytes of magic and version plus the 4-byte payload size: the payload starts at byte 12.
constexpr std::size_t kHeaderSize = kMagic.size() + 4;

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc ^= b;
        // The subtraction makes a mask without a branch: a low bit of 1 gives all ones and applies
        // the polynomial, a low bit of 0 gives zero and leaves just the shift.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Folds the ASCII letters alone; accented characters of the Windows set must match exactly.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_text(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

class Writer {
public:
    void u8(std::uint8_t v) { out.push_back(v); }
    // Low byte first, and bits above the sixteenth are dropped: 0x1234 is written as 34 12.
    void u16(std::uint32_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // Texts longer than a u16 count are cut; the compiler refuses them before that.
    void str(const std::string& s) {
        const std::size_t n = std::min<std::size_t>(s.size(), 0xFFFF);
        u16(static_cast<std::uint32_t>(n));
        out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    std::vector<std::uint8_t> out;
};

// Reads with bounds checks; the first failure sticks and later reads give zeros.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes, std::size_t base) : bytes_(bytes), base_(base) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool at_end() const { return at_ == bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - at_; }
    void fail(const std::string& why) {
        // Keeps the first failure, since later ones only follow from it. The base turns a payload
        // position into one in the file: with base 12 and 20 bytes consumed, the message says byte
        // 32.
        if (error_.empty()) error_ = why + " at byte " + std::to_string(base_ + at_);
    }

    std::uint32_t u8() {
        if (!take(1)) return 0;
        return bytes_[at_ - 1];
    }
    std::uint32_t u16() {
        if (!take(2)) return 0;
        return static_cast<std::uint32_t>(bytes_[at_ - 2] | (bytes_[at_ - 1] << 8));
    }
    std::string str() {
        const std::size_t n = u16();
        // If the length itself could not be read, take fails here too, because the error sticks.
        if (!take(n)) return {};
        return std::string(reinterpret_cast<const char*>(bytes_.data() + at_ - n), n);
    }
    // A count of items of at least `min_size` bytes each, checked against what is left.
    std::size_t count(std::size_t min_size) {
        const std::size_t n = u16();
        // Catches an impossible count before the caller loops on it: 1000 items of at least 3
        // bytes need 3000, so with 500 left this fails and returns 0.
        if (n * min_size > remaining()) fail("count " + std::to_string(n) + " runs past the end");
        return ok() ? n : 0;
    }

private:
    // Moves past n bytes, so the callers index backwards from at_. On failure at_ stays where it
    // was and nothing is read.
    bool take(std::size_t n) {
        if (!ok()) return false;
        if (n > remaining()) {
            fail("file is truncated");
            return false;
        }
        at_ += n;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t base_;
    std::size_t at_ = 0;
    std::string error_;
};

Paragraph read_paragraph(Reader& in) {
    Paragraph p;
    const std::uint32_t kind = in.u8();
    // Parsing carries on with the odd value, but the failure sticks, so the loop below does not
    // run and decode_help_file discards the result.
    if (kind > 1) in.fail("unknown paragraph kind " + std::to_string(kind));
    p.kind = static_cast<ParagraphKind>(kind);
    // The smallest span is 3 bytes: its kind and the u16 length of an empty text.
    const std::size_t spans = in.count(3);
    for (std::size_t i = 0; i < spans && in.ok(); ++i) {
        Span s;
        const std::uint32_t span_kind = in.u8();
        if (span_kind > 1) in.fail("unknown span kind " + std::to_string(span_kind));
        s.kind = static_cast<SpanKind>(span_kind);
        s.text = in.str();
        if (s.kind == SpanKind::Link) s.target = static_cast<std::uint16_t>(in.u16());
        p.spans.push_back(std::move(s));
    }
    return p;
}

Topic read_topic(Reader& in) {
    Topic t;
    t.id = in.str();
    t.title = in.str();
    const std::size_t keywords = in.count(2);
    for (std::size_t i = 0; i < keywords && in.ok(); ++i) t.keywords.push_back(in.str());
    // The smallest paragraph is 3 bytes: its kind and a u16 span count of zero. A keyword above
    // needs at least the 2 bytes of its length.
    const std::size_t paragraphs = in.count(3);
    for (std::size_t i = 0; i < paragraphs && in.ok(); ++i) t.paragraphs.push_back(read_paragraph(in));
    return t;
}

}  // namespace

// Compares ids exactly, case included, and gives the first match. The pointer leads into topics,
// so it lasts only until that vector changes.
const Topic* HelpFile::find_topic(const std::string& id) const {
    for (const Topic& t : topics) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

std::vector<std::size_t> HelpFile::topics_for_keyword(const std::string& keyword) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        for (const std::string& k : topics[i].keywords) {
            if (same_text(k, keyword)) {
                found.push_back(i);
                // One hit is enough: a topic listing both "Print" and "PRINT" must appear once in
                // the result.
                break;
            }
        }
    }
    return found;
}

std::vector<std::uint8_t> encode_help_file(const HelpFile& file) {
    Writer payload;
    payload.u16(static_cast<std::uint32_t>(file.topics.size()));
    for (const Topic& t : file.topics) {
        payload.str(t.id);
        payload.str(t.title);
        payload.u16(static_cast<std::uint32_t>(t.keywords.size()));
        for (const std::string& k : t.keywords) payload.str(k);
        payload.u16(static_cast<std::uint32_t>(t.paragraphs.size()));
        for (const Paragraph& p : t.paragraphs) {
            payload.u8(static_cast<std::uint8_t>(p.kind));
            payload.u16(static_cast<std::uint32_t>(p.spans.size()));
            for (const Span& s : p.spans) {
                payload.u8(static_cast<std::uint8_t>(s.kind));
                payload.str(s.text);
                // Only links carry a target, so the reader must know the kind before it can tell
                // where the span ends.
                if (s.kind == SpanKind::Link) payload.u16(s.target);
            }
        }
    }
    return wrap_help_payload(payload.out);
}

std::vector<std::uint8_t> wrap_help_payload(std::span<const std::uint8_t> payload) {
    Writer file_bytes;
    file_bytes.out.assign(kMagic.begin(), kMagic.end());
    file_bytes.u32(static_cast<std::uint32_t>(payload.size()));
    file_bytes.out.insert(file_bytes.out.end(), payload.begin(), payload.end());
    // The checksum covers the payload alone, not the magic or the size.
    file_bytes.u32(crc32(payload));
    return file_bytes.out;
}

// Needs a non-null error, which is written only on failure.
std::optional<HelpFile> decode_help_file(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [error](const std::string& why) {
        *error = why;
        return std::nullopt;
    };
    // Compares the first 6 bytes only, so that a help file of another version gets its own message
    // below.
    if (bytes.size() < kMagic.size() || std::memcmp(bytes.data(), kMagic.data(), kMagic.size() - 2) != 0) {
        return fail("not a help file");
    }
    if (bytes[6] != kMagic[6] || bytes[7] != kMagic[7])
        return fail("unsupported help file version " + std::to_string(bytes[6]));
    if (bytes.size() < kHeaderSize) return fail("help file is truncated in its header");
    // The top byte is widened before its shift, as a value of 128 or more would not fit a signed
    // int.
    const std::size_t payload_size = bytes[8] | (bytes[9] << 8) | (bytes[10] << 16) |
                                     (static_cast<std::size_t>(bytes[11]) << 24);
    // Subtracts rather than adds, so a huge stored size cannot wrap; the header check above keeps
    // the first difference from going below zero. For 30 bytes with a payload of 14, 18 remain
    // after the header and 4 after the payload, just enough for the checksum.
    if (bytes.size() - kHeaderSize < payload_size || bytes.size() - kHeaderSize - payload_size < 4) {
        return fail("help file is truncated: " + std::to_string(bytes.size()) + " bytes where " +
                    std::to_string(kHeaderSize + payload_size + 4) + " are needed");
    }
    if (bytes.size() != kHeaderSize + payload_size + 4) return fail("help file has bytes after its end");
    const auto payload = bytes.subspan(kHeaderSize, payload_size);
    const auto tail = bytes.subspan(kHeaderSize + payload_size);
    const std::uint32_t stored = tail[0] | (tail[1] << 8) | (tail[2] << 16) |
                                 (static_cast<std::uint32_t>(tail[3]) << 24);
    if (crc32(payload) != stored) return fail("help file is damaged (checksum mismatch)");

    Reader in(payload, kHeaderSize);
    HelpFile file;
    // The smallest topic is 8 bytes: two empty strings and two zero counts, 2 bytes each.
    const std::size_t topics = in.count(8);
    if (in.ok() && topics == 0) in.fail("help file has no topics");
    for (std::size_t i = 0; i < topics && in.ok(); ++i) file.topics.push_back(read_topic(in));
    if (in.ok() && !in.at_end()) in.fail("unexpected bytes after the last topic");
    if (!in.ok()) return fail("help file is malformed: " + in.error());
    // Links can point forward to later topics, so targets are checked only once the number of
    // topics read is known.
    for (const Topic& t : file.topics) {
        for (const Paragraph& p : t.paragraphs) {
            for (const Span& s : p.spans) {
                if (s.kind == SpanKind::Link && s.target >= file.topics.size()) {
                    return fail("help file topic '" + t.id + "' links to topic " + std::to_string(s.target) + " of " +
                                std::to_string(file.topics.size()));
                }
            }
        }
    }
    return file;
}

std::optional<HelpFile> load_help_file(const std::filesystem::path& path, std::string* error) {
    // Anything may lie under a help file's name: a directory, a FIFO, a link to a device.
    std::string why;
    const std::optional<std::string> text = read_regular_file(path, &why);
    if (!text) {
        *error = "cannot open help file " + quote(path.string(), 4096) + ": " + why;
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(text->data());
    // The decoded strings are copies, so the result does not depend on text, which ends with this
    // function.
    auto file = decode_help_file(std::span<const std::uint8_t>(data, text->size()), &why);
    if (!file) *error = path.filename().string() + ": " + why;
    return file;
}

}  // namespace win16::help
