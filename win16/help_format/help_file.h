// Compiled help files: what the help viewer shows, and the compact file that the help
// compiler writes and the viewer loads. Both lie beside the executable: vmr.hlp, the
// program's own help, and winhelp.hlp, the help on using help (HELP_HELPONHELP).
//
// A help file is a list of topics; the first is the contents topic (HELP_INDEX). A topic has
// an id, a title, keywords (HELP_KEY finds topics by keyword without regard to case) and
// paragraphs of plain or bulleted text made of spans: text, or a link to another topic.
//
// File layout, all numbers little-endian:
//   8 bytes   "VMRHLP" 0x01 0x1A   (the last byte but one is the format version)
//   u32       payload size: the bytes from here up to the checksum
//   payload:  u16 topic count (at least 1), then each topic:
//               str id, str title,
//               u16 keyword count, str keyword...,
//               u16 paragraph count, each: u8 kind (0 text, 1 bullet), u16 span count,
//                 each span: u8 kind (0 text, 1 link), str text, and for a link u16 topic index
//   u32       CRC-32 (IEEE 802.3) of the payload
// where str is a u16 byte count and that many bytes of the Windows character set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace win16::help {

enum class SpanKind : std::uint8_t { Text = 0, Link = 1 };

struct Span {
    SpanKind kind = SpanKind::Text;
    std::string text;
    std::uint16_t target = 0;  // index of the linked topic
};

enum class ParagraphKind : std::uint8_t { Text = 0, Bullet = 1 };

struct Paragraph {
    ParagraphKind kind = ParagraphKind::Text;
    std::vector<Span> spans;
};

struct Topic {
    std::string id;
    std::string title;
    std::vector<std::string> keywords;
    std::vector<Paragraph> paragraphs;
};

struct HelpFile {
    std::vector<Topic> topics;  // topics[0] is the contents

    const Topic* contents() const { return topics.empty() ? nullptr : &topics[0]; }
    const Topic* find_topic(const std::string& id) const;
    // Indexes of the topics that carry the keyword, compared without regard to case.
    std::vector<std::size_t> topics_for_keyword(const std::string& keyword) const;
};

std::vector<std::uint8_t> encode_help_file(const HelpFile& file);
// A help file's bytes around a payload: the magic and version, the payload's size, the
// payload and its checksum. encode_help_file writes its topics through it.
std::vector<std::uint8_t> wrap_help_payload(std::span<const std::uint8_t> payload);

// nullopt with a message for anything that is not a well-formed help file: wrong magic or
// version, truncation, a bad checksum, a link to a topic that does not exist, trailing bytes.
std::optional<HelpFile> decode_help_file(std::span<const std::uint8_t> bytes, std::string* error);
// Reads only a regular file of at most 16 MiB: a directory, a FIFO or a device under the name
// is refused like a damaged file.
std::optional<HelpFile> load_help_file(const std::filesystem::path& path, std::string* error);

}  // namespace win16::help
