/*
 * Edits JPEG files as plain byte vectors, without decoding them. One walker steps from marker to
 * marker by the segment lengths and skips entropy-coded data; finding scans and changing the frame
 * header are built on it, while inserting and cutting work on offsets directly. Every edit returns
 * a new vector and leaves its input alone. The payload builders return only a segment's content,
 * and with_segment adds the marker and the length.
 */
#include "jpeg_edit.h"

#include "byte_writer.h"

#include <stdexcept>

namespace corpus {
namespace {

using vmr_test::put16;
using vmr_test::put16_le;
using vmr_test::put32_le;

// Markers with no length field after them: SOI, EOI, the restarts and TEM. Reading a length there
// would throw the walk off course.
bool stands_alone(std::uint8_t code) {
    return code == 0xD8 || code == 0xD9 || (code >= 0xD0 && code <= 0xD7) || code == 0x01;
}

// Calls `seen(offset, code)` for every marker of the file, entropy-coded data skipped.
template <class Seen>
void walk_markers(const Bytes& jpeg, Seen&& seen) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) throw std::runtime_error("not a JPEG file");
    std::size_t at = 2;
    while (at + 1 < jpeg.size()) {
        if (jpeg[at] != 0xFF) throw std::runtime_error("no marker where one belongs");
        const std::uint8_t code = jpeg[at + 1];
        if (code == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        seen(at, code);
        if (code == 0xD9) return;
        if (stands_alone(code)) {
            at += 2;
            continue;
        }
        // A file cut inside a segment header ends the walk quietly, as does a length that points
        // past the end, so truncated files can be walked too.
        if (at + 3 >= jpeg.size()) return;
        // The length counts its own two bytes but not the marker's, hence the 2 on top.
        at += 2 + (std::size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
        if (code != 0xDA) continue;
        // Entropy-coded data runs to the next marker that is neither a stuffed zero nor a restart.
        while (at + 1 < jpeg.size() &&
               !(jpeg[at] == 0xFF && jpeg[at + 1] != 0 && !(jpeg[at + 1] >= 0xD0 && jpeg[at + 1] <= 0xD7))) {
            ++at;
        }
    }
}

}  // namespace

Bytes with_segment(const Bytes& jpeg, std::uint8_t code, const Bytes& payload) {
    // The 16-bit length includes itself, so a payload can have at most 65533 bytes.
    if (payload.size() + 2 > 0xFFFF) throw std::runtime_error("segment too long");
    std::size_t at = 2;
    // JFIF wants its APP0 straight after SOI, so the new segment goes behind it. With the usual
    // length of 16 that is offset 20; without an APP0 it is offset 2.
    if (jpeg.size() > 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) at = 4 + (std::size_t{jpeg[4]} << 8 | jpeg[5]);
    Bytes segment = {0xFF, code};
    put16(segment, payload.size() + 2);
    segment.insert(segment.end(), payload.begin(), payload.end());
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
    return out;
}

Bytes exif_payload(int orientation, std::size_t description_bytes) {
    Bytes out = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0};
    put32_le(out, 8);  // the first IFD follows the header
    const unsigned entries = description_bytes > 0 ? 2 : 1;
    put16_le(out, entries);
    put16_le(out, 0x0112);  // Orientation, SHORT, one value in the entry
    put16_le(out, 3);
    put32_le(out, 1);
    put16_le(out, static_cast<unsigned>(orientation));
    // The value field is four bytes wide and a SHORT fills two, so the rest is padding.
    put16_le(out, 0);
    if (description_bytes > 0) {
        put16_le(out, 0x010E);  // ImageDescription, ASCII, after the IFD
        put16_le(out, 2);
        put32_le(out, static_cast<std::uint32_t>(description_bytes));
        // Offsets count from the "II", not from the "Exif" before it. With two entries this is 8 +
        // 2 + 24 + 4 = 38, the first byte after the IFD.
        put32_le(out, 8 + 2 + 12 * entries + 4);
    }
    put32_le(out, 0);  // no next IFD
    // The requested length includes the closing zero, so 60000 gives 59999 letters. Writing the
    // test as i + 1 keeps a length of 0 from wrapping around.
    for (std::size_t i = 0; i + 1 < description_bytes; ++i) out.push_back(static_cast<std::uint8_t>('a' + i % 26));
    if (description_bytes > 0) out.push_back(0);
    return out;
}

Bytes xmp_payload(std::size_t bytes) {
    const std::string head = std::string("http://ns.adobe.com/xap/1.0/") + '\0' +
                             "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                             "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>Conformance</dc:title>"
                             "</rdf:Description></rdf:RDF></x:xmpmeta>";
    const std::string tail = "<?xpacket end=\"w\"?>";
    Bytes out(head.begin(), head.end());
    // XMP leaves room to grow as lines of spaces.
    while (out.size() + tail.size() < bytes) out.push_back(out.size() % 100 == 0 ? '\n' : ' ');
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

std::vector<std::size_t> scan_starts(const Bytes& jpeg) {
    std::vector<std::size_t> out;
    walk_markers(jpeg, [&](std::size_t at, std::uint8_t code) {
        if (code == 0xDA) out.push_back(at);
    });
    return out;
}

Bytes without_eoi(const Bytes& jpeg) {
    if (jpeg.size() < 4 || jpeg[jpeg.size() - 2] != 0xFF || jpeg[jpeg.size() - 1] != 0xD9) {
        throw std::runtime_error("the file does not end in EOI");
    }
    return cut(jpeg, jpeg.size() - 2);
}

Bytes cut(const Bytes& jpeg, std::size_t bytes) {
    // The caller must keep `bytes` within the file's size; nothing here checks it.
    return Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(bytes));
}

Bytes with_frame(const Bytes& jpeg, std::uint8_t sof_code, std::uint8_t precision) {
    Bytes out = jpeg;
    bool found = false;
    walk_markers(jpeg, [&](std::size_t at, std::uint8_t code) {
        // Takes the first baseline, extended or progressive frame header and ignores later ones.
        // The walk reads the input while the copy is changed, so the edits cannot disturb it.
        if (found || code < 0xC0 || code > 0xC2) return;
        out[at + 1] = sof_code;
        // The precision byte follows the marker and the two length bytes. The scan data stays as
        // it was, so the result only claims the new process.
        out[at + 4] = precision;
        found = true;
    });
    if (!found) throw std::runtime_error("no frame header");
    return out;
}

}  // namespace corpus
