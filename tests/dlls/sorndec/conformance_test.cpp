// The decoder against djpeg on every kind of JPEG the corpus holds, in every mode the
// program asks for: true colour and every-grey identical to djpeg, the palette modes at
// least as close to djpeg's own picture as djpeg's quantiser gets (1 dB of slack), grey
// photos in 236 colours at 50 dB or better. Prints the table of what it saw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>

#include "corpus/photo_corpus.h"
#include "corpus/results_table.h"
#include "corpus/tools.h"
#include "photo_dir.h"
#include "win16/runtime.h"

namespace sorndec_test {
namespace {

using corpus::JpegKind;
using corpus::Outcome;
using corpus::RgbImage;

// One colour mode to test: the label for the messages and the table, and the flags handed to the
// decoder unchanged.
struct Mode {
    const char* name;
    DWORD flags;
};

// The first and last entries must match djpeg pixel for pixel. The three that start 0x0101 reduce
// colours, so they are judged by PSNR against djpeg's own -colors result. The test switches on
// these exact flag values, and a new entry falls into its default branch, which takes 236 colours
// for 0x01010002 and 16 for anything else.
constexpr Mode kModes[] = {
    {"true colour", 0x00000000},        {"236 colours", 0x01010002}, {"16 colours", 0x01010003},
    {"16 greys, dithered", 0x01010004}, {"256 greys", 0x00000004},
};

// Turns the corpus's view of a file into the decoder's result code. The switch has no default, so
// a compiler that checks enum switches can point here when Outcome gains a value.
std::int16_t expected_result(Outcome outcome) {
    switch (outcome) {
        case Outcome::Truncated: return SORNDEC_ERR_TRUNCATED;
        case Outcome::Unsupported: return SORNDEC_ERR_UNSUPPORTED;
        case Outcome::Decodes: break;
    }
    return SORNDEC_OK;
}

// What djpeg's own picture and its quantiser give for one file, worked out once.
class References {
public:
    // Runs djpeg at once for the full picture and, where it can, for the grey one. The object
    // keeps references to both arguments, so the corpus and the kind must outlive it; the test
    // builds one per kind inside its loop.
    References(corpus::Corpus& corpus, const JpegKind& kind) : corpus_(corpus), kind_(kind) {
        colour_ = corpus.djpeg(kind.file);
        // djpeg gives no grey form of CMYK; libjpeg's own luma of its RGB stands in.
        grey_ = kind.djpeg_quantises ? corpus.djpeg(kind.file, {"-grayscale"}) : corpus::luma(colour_);
    }
    const RgbImage& colour() const { return colour_; }
    const RgbImage& grey() const { return grey_; }

    // PSNR of djpeg's quantised picture (-colors N, of the grey form when `grey`) against
    // its full picture. For files djpeg cannot quantise, of a near-lossless copy it can.
    double quantiser_psnr(int colors, bool grey) {
        // The flag belongs in the key because 16 colours of the full picture and 16 of the grey
        // one are different measurements.
        const auto key = std::make_pair(colors, grey);
        if (auto it = quantised_.find(key); it != quantised_.end()) return it->second;
        std::vector<std::string> options = {"-colors", std::to_string(colors)};
        if (grey) options.push_back("-grayscale");
        double value = 0;
        if (kind_.djpeg_quantises) {
            // The quantised picture is measured against the unquantised picture of the same form,
            // so a grey one never meets the colour one.
            value = sorndec_test::psnr(corpus_.djpeg(kind_.file, options), grey ? grey_ : colour_);
        } else {
            // Quality 100 without chroma subsampling keeps the copy close to the picture. Both
            // sides of the comparison below are decoded from this copy, so its own small JPEG loss
            // cancels out and only the quantiser's error is measured.
            const auto copy = corpus_.cjpeg(grey ? grey_ : colour_, {"-quality", "100", "-sample", "1x1"});
            value = sorndec_test::psnr(
                corpus_.djpeg(copy, options),
                corpus_.djpeg(copy, grey ? std::vector<std::string>{"-grayscale"} : std::vector<std::string>{}));
        }
        quantised_[key] = value;
        return value;
    }

private:
    corpus::Corpus& corpus_;
    const JpegKind& kind_;
    RgbImage colour_;
    RgbImage grey_;
    std::map<std::pair<int, bool>, double> quantised_;
};

using Conformance = PhotoDir;

// Each kind is copied to the program's folder and expanded once in every mode. Kinds that must
// fail are checked for their error code alone; the rest are compared with djpeg. Failures are
// non-fatal, so one bad mode does not hide the others and the table is still printed.
TEST_F(Conformance, EveryKindOfJpegInEveryMode) {
    if (const auto missing = corpus::missing_prerequisite()) GTEST_SKIP() << "no conformance corpus: " << *missing;
    std::filesystem::create_directories(root / "corpus");
    corpus::Corpus corpus(root / "corpus");
    const std::vector<JpegKind> kinds = corpus.jpeg_kinds();
    corpus::ResultTable table;
    int number = 0;
    for (const JpegKind& kind : kinds) {
        char name[16];
        // Counting gives K001.IMJ, K002.IMJ and so on. The names must differ, because copy_file
        // without options throws when the target exists.
        std::snprintf(name, sizeof name, "K%03d.IMJ", ++number);
        std::filesystem::copy_file(kind.file, program / name);
        if (kind.outcome != Outcome::Decodes) {
            const std::int16_t want = expected_result(kind.outcome);
            for (const Mode& mode : kModes) {
                const Expanded dib = expand(name, mode.flags);
                EXPECT_EQ(dib.result, want) << kind.name << ", " << mode.name;
                table.add(
                    {kind.name, mode.name, std::to_string(dib.result), "must be " + std::to_string(want),
                     dib.result == want,
                     std::to_string(dib.result) + (dib.result == want ? " as due" : ", due " + std::to_string(want))});
            }
            continue;
        }
        // Built only for kinds that decode, and once for all modes, since each reference costs a
        // run of an outside tool.
        References refs(corpus, kind);
        for (const Mode& mode : kModes) {
            const Expanded dib = expand(name, mode.flags);
            // The row starts as failed, with the bare result code. The early exits below add it in
            // that state, so a decode that went wrong still shows in the table.
            corpus::ResultRow row{kind.name, mode.name, std::to_string(dib.result), "", false};
            if (dib.result < 0) {
                row.reference = "must decode";
                ADD_FAILURE() << kind.name << ", " << mode.name << ": result " << dib.result;
                table.add(row);
                continue;
            }
            const RgbImage ours = dib.rgb();
            const bool grey_mode = (mode.flags & SORNDEC_MODE_MASK) == SORNDEC_MODE_GRAY;
            const RgbImage& truth = grey_mode ? refs.grey() : refs.colour();
            // The sizes are settled first, because the comparisons below set pixel against pixel.
            if (ours.width != truth.width || ours.height != truth.height) {
                row.reference = "size of djpeg's";
                ADD_FAILURE() << kind.name << ", " << mode.name << ": " << ours.width << "x" << ours.height;
                table.add(row);
                continue;
            }
            const double quality = sorndec_test::psnr(ours, truth);
            row.result = corpus::decibels(quality);
            switch (mode.flags) {
                case 0x00000000:
                case 0x00000004:
                    row.reference = grey_mode ? "djpeg -grayscale" : "djpeg";
                    if (!kind.djpeg_quantises && grey_mode) row.reference = "luma of djpeg";
                    row.passed = corpus::identical(ours, truth);
                    row.brief = row.passed ? "identical" : row.result;
                    break;
                default: {
                    // The number must match the palette the mode asks for, as it becomes djpeg's
                    // -colors argument.
                    const int colors = mode.flags == 0x01010002 ? 236 : 16;
                    const double theirs = refs.quantiser_psnr(colors, grey_mode);
                    // If djpeg's quantiser reaches 34 dB, the floor is 33 and a decoder at 33.4
                    // passes. If djpeg loses nothing, its PSNR is infinite and stays so after the
                    // subtraction, so only an identical picture passes.
                    double floor = theirs - 1;
                    row.reference = std::string("djpeg ") + (grey_mode ? "-grayscale " : "") + "-colors " +
                                    std::to_string(colors) + (kind.djpeg_quantises ? "" : " (of a copy)") + ": " +
                                    corpus::decibels(theirs);
                    // A grey photo needs no more than 256 levels, so 236 come close to it. With
                    // djpeg at 45 dB the floor rises from 44 to 50; with djpeg at 53 dB it stays
                    // at 52.
                    if (kind.grey && colors == 236 && !grey_mode) {
                        floor = std::max(floor, 50.0);
                        row.reference += ", and 50 dB";
                    }
                    row.passed = quality >= floor;
                    row.brief = (std::isinf(quality) ? std::string("identical") : corpus::decibels(quality)) + " / " +
                                corpus::decibels(theirs) + (kind.djpeg_quantises ? "" : "*");
                    break;
                }
            }
            EXPECT_TRUE(row.passed) << kind.name << ", " << mode.name << ": " << row.result << " against "
                                    << row.reference;
            table.add(row);
        }
    }
    table.print(stdout, "Decoder against djpeg, " + std::to_string(kinds.size()) + " kinds of JPEG");
    table.print_by_kind(stdout, "The same, a line a kind",
                        "True colour and 256 greys: against djpeg (and djpeg -grayscale). Palette modes: ours / "
                        "djpeg's own -colors N (with -grayscale for the greys), both against djpeg's full picture; "
                        "* of a near-lossless copy where djpeg cannot quantise the file (CMYK). A result "
                        "below 0 is the decoder's error code, as due for that kind.");
}

// The largest photos the decoder takes, 8192 x 8192, of the kinds that need most memory.
// Every decode holds all the memory it takes by the time its DIB exists: stopping it there
// (through the abort callback) shows that the limits hold in every mode without dithering
// 67 million pixels for each mode.
std::size_t blocks_before = 0;
// Shared through globals because the abort callback takes no arguments. The test sets both before
// each decode.
bool dib_seen = false;

// More live global blocks than before the decode is taken as the sign that the DIB exists.
// Returning 1 asks the decoder to stop; 0 lets it go on.
WORD stop_once_the_dib_exists() {
    dib_seen = win16::live_global_blocks() > blocks_before;
    return dib_seen ? 1 : 0;
}

// `what` is free text for messages and the table. `test_name` becomes part of the test's name,
// where googletest accepts only letters, digits and underscores.
struct BigCase {
    const char* what;
    corpus::BigKind kind;
    const char* test_name;
};

// Found by googletest through the namespace of BigCase; without it a failing case would be printed
// as raw bytes.
void PrintTo(const BigCase& c, std::ostream* out) { *out << c.test_name; }

// WithParamInterface adds the parameter to a fixture that already has its own base.
class LargestPhotos : public PhotoDir, public ::testing::WithParamInterface<BigCase> {};

TEST_P(LargestPhotos, HoldAllTheirMemoryInEveryMode) {
    if (const auto missing = corpus::missing_prerequisite()) GTEST_SKIP() << "no conformance corpus: " << *missing;
    const BigCase& c = GetParam();
    std::filesystem::create_directories(root / "corpus");
    corpus::Corpus corpus(root / "corpus");
    std::filesystem::copy_file(corpus.big_jpeg(c.kind), program / "BIG.IMJ");
    corpus::ResultTable table;
    // The four modes the program asks for.
    for (const Mode& mode : kModes) {
        if (mode.flags == 0x00000004) continue;
        // Taken afresh for each mode, so blocks still live from earlier work are not counted as
        // this decode's DIB. Clearing the flag keeps a mode that fails early from inheriting the
        // last mode's success.
        blocks_before = win16::live_global_blocks();
        dib_seen = false;
        const Expanded dib = expand("BIG.IMJ", mode.flags, stop_once_the_dib_exists);
        // Both halves are needed: the result shows that the decode ended by the abort, the flag
        // that the abort came after the allocation. Running out of memory would end in neither
        // state.
        const bool held = dib.result == SORNDEC_ERR_ABORTED && dib_seen;
        EXPECT_TRUE(held) << c.what << ", " << mode.name << ": result " << dib.result;
        table.add({c.what, mode.name, held ? "all memory held" : std::to_string(dib.result),
                   "its DIB allocated, then stopped", held});
    }
    table.print(stdout, std::string("Decoder on the largest photos: ") + c.what);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LargestPhotos,
    ::testing::Values(BigCase{"8192 x 8192 baseline 4:2:0", corpus::BigKind::Baseline420, "Baseline420"},
                      BigCase{"8192 x 8192 progressive 4:4:4", corpus::BigKind::Progressive444, "Progressive444"},
                      BigCase{"8192 x 8192 progressive CMYK", corpus::BigKind::ProgressiveCmyk, "ProgressiveCmyk"}),
    [](const ::testing::TestParamInfo<BigCase>& info) { return std::string(info.param.test_name); });

}  // namespace
}  // namespace sorndec_test
