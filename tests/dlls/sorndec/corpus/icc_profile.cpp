/*
 * Builds a complete ICC profile in memory. Each tag's data is first made as a block of its own,
 * with a length that is a multiple of four, because the tag table in front of the data needs every
 * offset and size. The header, the table and the data are then joined in that order, and the
 * offsets hold only for that order. The number of curve points is the one input and decides almost
 * all of the size.
 */
#include "icc_profile.h"

#include "byte_writer.h"

#include <cmath>
#include <string>
#include <utility>

namespace corpus {
namespace {

using vmr_test::put16;
using vmr_test::put32;

void put_text(Bytes& out, const char* four) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(four[i]));
}

// Signed fixed point with 16 fraction bits: 0.9642 becomes 63190. The step through int32 keeps the
// two's complement bits of a negative value.
void put_s15(Bytes& out, double v) {
    put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536))));
}

void pad4(Bytes& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

Bytes xyz(double x, double y, double z) {
    Bytes out;
    put_text(out, "XYZ ");
    put32(out, 0);
    put_s15(out, x);
    put_s15(out, y);
    put_s15(out, z);
    return out;
}

// One point means a plain gamma value in place of samples. It needs its own branch, since the
// sampled formula would divide by points - 1, which is zero.
Bytes curve(std::size_t points) {
    Bytes out;
    put_text(out, "curv");
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(points));
    if (points == 1) {
        put16(out, 563);  // 2.2 in u8Fixed8
    } else {
        for (std::size_t i = 0; i < points; ++i) {
            put16(out,
                  static_cast<unsigned>(std::lround(std::pow(static_cast<double>(i) / (points - 1), 2.2) * 65535)));
        }
    }
    pad4(out);
    return out;
}

Bytes description(const std::string& text) {
    Bytes out;
    put_text(out, "desc");
    put32(out, 0);
    // The count includes the closing zero: 16 for the 15 letters of "Conformance RGB".
    put32(out, static_cast<std::uint32_t>(text.size() + 1));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    put32(out, 0);  // no Unicode description
    put32(out, 0);
    put16(out, 0);  // no ScriptCode description
    out.push_back(0);
    // The ScriptCode text has a fixed field of 67 bytes, present even when its length is 0.
    out.insert(out.end(), 67, 0);
    pad4(out);
    return out;
}

Bytes copyright() {
    Bytes out;
    put_text(out, "text");
    put32(out, 0);
    const std::string text = "No copyright, test profile";
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    pad4(out);
    return out;
}

}  // namespace

Bytes rgb_icc_profile(std::size_t curve_points) {
    const std::pair<const char*, Bytes> tags[] = {
        {"desc", description("Conformance RGB")},
        {"cprt", copyright()},
        {"wtpt", xyz(0.9642, 1.0, 0.8249)},
        {"rXYZ", xyz(0.4361, 0.2225, 0.0139)},
        {"gXYZ", xyz(0.3851, 0.7169, 0.0971)},
        {"bXYZ", xyz(0.1431, 0.0606, 0.7141)},
        {"rTRC", curve(curve_points)},
        {"gTRC", curve(curve_points)},
        {"bTRC", curve(curve_points)},
    };
    const std::size_t count = std::size(tags);
    Bytes table;
    Bytes body;
    // Where the tag data starts: the 128-byte header, the 4-byte count and 12 bytes for each
    // entry. Nine tags give 240, so the first tag lies at 240 and, being 108 bytes long, puts the
    // second at 348.
    const std::size_t first = 128 + 4 + 12 * count;
    put32(table, static_cast<std::uint32_t>(count));
    for (const auto& [signature, data] : tags) {
        put_text(table, signature);
        put32(table, static_cast<std::uint32_t>(first + body.size()));
        put32(table, static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
    }
    Bytes out;
    // The first field is the size of the whole profile, known only now that all the data is in
    // place.
    put32(out, static_cast<std::uint32_t>(first + body.size()));
    put_text(out, "lcms");
    put32(out, 0x02100000);  // version 2.1
    put_text(out, "mntr");
    put_text(out, "RGB ");
    put_text(out, "XYZ ");
    out.insert(out.end(), 12, 0);  // date
    put_text(out, "acsp");
    put_text(out, "APPL");
    out.insert(out.end(), 4 + 4 + 4 + 8, 0);  // flags, maker, model, attributes
    put32(out, 0);                            // perceptual intent
    put_s15(out, 0.9642);                     // the D50 illuminant
    put_s15(out, 1.0);
    put_s15(out, 0.8249);
    out.insert(out.end(), 4 + 16 + 28, 0);  // creator, profile id, reserved
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace corpus
