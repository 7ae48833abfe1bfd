// The compiled help file: what is written loads back the same, and a damaged file gives a
// clear error, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "help_format/help_file.h"

namespace {

using namespace win16::help;

// Two topics that link to each other, with both kinds of span, one and two keywords, and a title
// with a byte outside ASCII. The last field of a link span is an index into topics: 1 is "more", 0
// is "contents". Other tests rely on there being exactly two topics and on the second span of the
// first paragraph being a link.
HelpFile sample() {
    HelpFile file;
    file.topics.push_back(
        Topic{"contents",
              "Contents",
              {"Index"},
              {Paragraph{ParagraphKind::Text, {Span{SpanKind::Text, "See ", 0}, Span{SpanKind::Link, "more", 1}}}}});
    file.topics.push_back(Topic{"more",
                                "More \xA9",
                                {"Controls", "Procedures"},
                                {Paragraph{ParagraphKind::Bullet, {Span{SpanKind::Text, "point", 0}}},
                                 Paragraph{ParagraphKind::Text, {Span{SpanKind::Link, "back", 0}}}}});
    return file;
}

// Compares by content and order. Sizes are checked before each loop, so indexing b with a position
// from a stays in range.
bool same(const HelpFile& a, const HelpFile& b) {
    if (a.topics.size() != b.topics.size()) return false;
    for (std::size_t i = 0; i < a.topics.size(); ++i) {
        const Topic &x = a.topics[i], &y = b.topics[i];
        if (x.id != y.id || x.title != y.title || x.keywords != y.keywords ||
            x.paragraphs.size() != y.paragraphs.size())
            return false;
        for (std::size_t p = 0; p < x.paragraphs.size(); ++p) {
            const auto &px = x.paragraphs[p], &py = y.paragraphs[p];
            if (px.kind != py.kind || px.spans.size() != py.spans.size()) return false;
            for (std::size_t s = 0; s < px.spans.size(); ++s) {
                if (px.spans[s].kind != py.spans[s].kind || px.spans[s].text != py.spans[s].text ||
                    px.spans[s].target != py.spans[s].target) {
                    return false;
                }
            }
        }
    }
    return true;
}

TEST(HelpFileFormat, RoundTripAndKeywordLookup) {
    const auto bytes = encode_help_file(sample());
    std::string error;
    const auto back = decode_help_file(bytes, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_TRUE(same(*back, sample()));
    EXPECT_EQ(back->contents()->id, "contents");
    // Compares addresses: the result points into the decoded file's own topics and is valid only
    // as long as they are.
    EXPECT_EQ(back->find_topic("more"), &back->topics[1]);
    EXPECT_EQ(back->find_topic("MORE"), nullptr);  // ids are exact; keywords are not
    // Lookup by keyword ignores case and returns topic indices; "Procedures" is the second keyword
    // of topic 1.
    EXPECT_EQ(back->topics_for_keyword("PROCEDURES"), (std::vector<std::size_t>{1}));
    EXPECT_EQ(back->topics_for_keyword("index"), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(back->topics_for_keyword("Nothing").empty());
}

// Every cut of a good file is refused with a message; none is read past its end (ASan).
TEST(HelpFileFormat, EveryTruncationIsAnError) {
    const auto bytes = encode_help_file(sample());
    // Stops one byte short of the full size, since the complete file is valid.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::string error;
        // A copy of exactly the cut size, so that a read past its end leaves the allocation, where
        // ASan can notice it.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(decode_help_file(cut, &error).has_value()) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

TEST(HelpFileFormat, DamagedFilesAreRefused) {
    const auto good = encode_help_file(sample());
    auto flipped = good;
    flipped[20] ^= 0x40;  // inside the payload: the checksum no longer matches
    auto version = good;
    // This byte lies before offset 12, where the checksummed part begins, so the checksum still
    // matches and only the version is wrong.
    version[6] = 9;
    auto longer = good;
    longer.push_back(0);

    // Each case expects its own message, so a file refused for the wrong reason still fails the
    // test.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"garbage", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a help file"},
        {"empty", {}, "not a help file"},
        {"flipped bit", flipped, "checksum mismatch"},
        {"other version", version, "unsupported help file version 9"},
        {"trailing byte", longer, "bytes after its end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(decode_help_file(c.bytes, &error).has_value());
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A file whose checksum is right but whose content is not: a link past the last topic, and
// a count that promises more than the file holds.
TEST(HelpFileFormat, InconsistentContentIsRefused) {
    HelpFile bad_link = sample();
    // With two topics only 0 and 1 are valid targets. The encoder writes the 7 as given, under a
    // matching checksum, and leaves it to the decoder to refuse it.
    bad_link.topics[0].paragraphs[0].spans[1].target = 7;
    std::string error;
    EXPECT_FALSE(decode_help_file(encode_help_file(bad_link), &error).has_value());
    EXPECT_NE(error.find("links to topic 7 of 2"), std::string::npos) << error;

    HelpFile no_topics;
    EXPECT_FALSE(decode_help_file(encode_help_file(no_topics), &error).has_value());
    // The error string is reused from the case above, so its text must be checked to show that a
    // new message was written.
    EXPECT_NE(error.find("no topics"), std::string::npos) << error;

    // Raise the topic count to 60000 and fix the checksum: the reader must stop cleanly.
    auto bytes = encode_help_file(sample());
    // Low byte first: 0xEA60 is 60000.
    bytes[12] = 0x60;
    bytes[13] = 0xEA;
    // CRC-32 in its reflected form, worked out here because the encoder offers no way to sum
    // altered bytes: it starts from all ones and is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    // The sum runs from offset 12 up to the last four bytes, which hold the sum itself.
    for (std::size_t i = 12; i + 4 < bytes.size(); ++i) {
        crc ^= bytes[i];
        // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is
        // applied only when that bit is set.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    // Stored low byte first: 0x12345678 becomes 78 56 34 12.
    for (int k = 0; k < 4; ++k)
        bytes[bytes.size() - 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(crc >> (8 * k));
    EXPECT_FALSE(decode_help_file(bytes, &error).has_value());
    EXPECT_NE(error.find("malformed"), std::string::npos) << error;
}

TEST(HelpFileFormat, LoadFromDisk) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("vmr_help_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto bytes = encode_help_file(sample());
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / "good.hlp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Six bytes, so the file ends just before the version at offset 6.
    std::ofstream(dir / "bad.hlp", std::ios::binary) << "VMRHLP";

    std::string error;
    EXPECT_TRUE(load_help_file(dir / "good.hlp", &error).has_value()) << error;
    EXPECT_FALSE(load_help_file(dir / "bad.hlp", &error).has_value());
    // The decoder sees only bytes, so the file name in the message has to be added by the loading
    // step.
    EXPECT_NE(error.find("bad.hlp: "), std::string::npos) << error;
    EXPECT_FALSE(load_help_file(dir / "missing.hlp", &error).has_value());
    EXPECT_NE(error.find("cannot open help file"), std::string::npos) << error;
    // The checks above do not end the test when they fail, so the directory is removed either way.
    std::filesystem::remove_all(dir);
}

}  // namespace
