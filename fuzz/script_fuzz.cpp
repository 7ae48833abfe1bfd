// Fuzz target: the headless host's session script parser on any bytes. Every line that is
// not blank or a comment gives one command or one error, in line order; a command holds
// only what its form allows; an error message is short and shows no control byte raw, so
// that printing it cannot act on a terminal.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/headless/script.h"

namespace {

using win16::headless::Command;
using win16::headless::CommandKind;

// 80 characters of a quoted token (each at most 4 bytes of UTF-8, or 4 bytes of an
// escape) and the words around them.
constexpr std::size_t kLongestMessage = 80 * 4 + 200;

[[noreturn]] void fail(const char* why, int line) {
    std::fprintf(stderr, "script_fuzz: line %d: %s\n", line, why);
    std::abort();
}

// The lines that must give a command or an error, counted apart from the parser.
int lines_with_commands(std::string_view text) {
    int count = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        const std::size_t first = line.find_first_not_of(" \t\r\v\f");
        if (first != std::string_view::npos && line[first] != '#') ++count;
    }
    return count;
}

bool has_control_byte(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

void check_command(const Command& command, bool nested) {
    switch (command.kind) {
        case CommandKind::AtDecode:
        case CommandKind::AtTransition:
            if (nested || !command.then) fail("'at' without one plain command", command.line);
            if (command.then->kind == CommandKind::Wait) fail("'at' runs a wait", command.line);
            if (command.nth < 1 || command.nth > 65535) fail("transition count out of range", command.line);
            check_command(*command.then, true);
            break;
        case CommandKind::Screenshot:
            if (command.text.empty() || has_control_byte(command.text)) fail("bad screenshot name", command.line);
            break;
        case CommandKind::Type:
            for (const char c : command.text) {
                if (!win16::headless::chord_for_char(c)) fail("untypable character", command.line);
            }
            break;
        case CommandKind::Wait:
            if (command.ms > 0x7FFFFFFF) fail("wait out of range", command.line);
            break;
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const win16::headless::ParsedScript script = win16::headless::parse_script(text);

    if (static_cast<int>(script.commands.size() + script.errors.size()) != lines_with_commands(text)) {
        fail("lines lost or counted twice", 0);
    }
    int last = 0;
    for (const Command& command : script.commands) {
        if (command.line <= last) fail("commands out of order", command.line);
        last = command.line;
        check_command(command, false);
    }
    last = 0;
    for (const win16::headless::ScriptError& error : script.errors) {
        if (error.line <= last) fail("errors out of order", error.line);
        last = error.line;
        if (error.message.empty()) fail("an empty message", error.line);
        if (error.message.size() > kLongestMessage) fail("a message too long", error.line);
        if (has_control_byte(error.message)) fail("a control byte in a message", error.line);
    }
    return 0;
}
