// Fuzz target: the help file reader, and the help compiler that writes what it reads. The
// last byte picks what the rest is:
//   0  a whole help file, as it lies on disk;
//   1  a help file's payload, given the header and checksum that make it pass the first
//      checks, so that the fuzzer reaches the topics;
//   2  a help source, compiled.
// A file that reads must write back to the same bytes; a compiled source must read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "help_source.h"
#include "help_format/help_file.h"

namespace {

using win16::help::HelpFile;

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "help_fuzz: %s\n", why);
    std::abort();
}

// The look-ups the viewer makes, on every topic's own id and keywords.
void look_up(const HelpFile& file) {
    for (const auto& topic : file.topics) {
        if (file.find_topic(topic.id) == nullptr) fail("a topic is not found by its id");
        for (const std::string& keyword : topic.keywords) {
            if (file.topics_for_keyword(keyword).empty()) fail("a keyword finds no topic");
        }
    }
}

void read_file(std::span<const std::uint8_t> bytes) {
    std::string error;
    const auto file = win16::help::decode_help_file(bytes, &error);
    if (!file) {
        if (error.empty()) fail("a file failed without a message");
        return;
    }
    look_up(*file);
    const std::vector<std::uint8_t> again = win16::help::encode_help_file(*file);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) {
        fail("a file does not write back the same");
    }
}

void compile_source(std::span<const std::uint8_t> bytes) {
    std::string error;
    const std::string text(bytes.begin(), bytes.end());
    const auto file = helpc::parse_help_source("fuzz.hps", text, &error);
    if (!file) {
        if (error.empty()) fail("a source failed without a message");
        return;
    }
    const std::vector<std::uint8_t> encoded = win16::help::encode_help_file(*file);
    const auto read = win16::help::decode_help_file(encoded, &error);
    if (!read) fail(("a compiled file does not read: " + error).c_str());
    if (win16::help::encode_help_file(*read) != encoded) fail("a compiled file changes when read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::span<const std::uint8_t> rest(data, size - 1);
    switch (data[size - 1] % 3) {
        case 0: read_file(rest); break;
        case 1: read_file(win16::help::wrap_help_payload(rest)); break;
        default: compile_source(rest); break;
    }
    return 0;
}
