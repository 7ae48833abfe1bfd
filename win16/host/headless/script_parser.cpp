/*
 * Turns the text of a headless script into a list of commands, and into a list of errors for the
 * lines that do not parse. parse_script cuts the text into lines and gives each to parse_command,
 * which splits it into words and looks the verb up in kVerbs. The verb's parser then fills in the
 * Command and returns an error message, empty on success. Only parse_at goes back into
 * parse_command, for the command it wraps. Words are views into the script text, so whatever a
 * Command keeps is copied out of them.
 */
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "base/quoted_text.h"
#include "host/headless/script.h"

namespace win16::headless {

namespace {

// The newline is absent because parse_script has already cut the text at newlines.
constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Splits off the first word; `rest` keeps what follows it, leading blanks removed.
std::string_view next_word(std::string_view& rest) {
    // The result and the new `rest` are views into the caller's text. From "click 10 20" the word
    // is "click" and `rest` becomes "10 20"; on blank input both come out empty.
    rest = trim(rest);
    const auto end = rest.find_first_of(kBlanks);
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : trim(rest.substr(end));
    return word;
}

// `rest` is taken by value, so the caller's view stays whole. parse_command relies on this to keep
// both the split words and the text as written.
std::vector<std::string_view> words_of(std::string_view rest) {
    std::vector<std::string_view> words;
    while (!(rest = trim(rest)).empty()) {
        words.push_back(next_word(rest));
    }
    return words;
}

// The whole text must be a decimal number: "12x" stops before the end and is refused, as are an
// empty text, a leading '+' and a value too big for 64 bits. The range is checked in 64 bits
// before the cast, so `min` and `max` must lie within T for the cast to keep the value.
template <class T>
std::optional<T> number(std::string_view text, std::int64_t min, std::int64_t max) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < min || value > max) {
        return std::nullopt;
    }
    return static_cast<T>(value);
}

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Accepts only the fixed form of ten characters, so months and days need their leading zero. The
// time of day in the result is midnight.
std::optional<LocalTime> parse_date(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = number<int>(text.substr(0, 4), 1980, 2099);  // what DOS dates can hold
    const auto month = number<int>(text.substr(5, 2), 1, 12);
    const auto day = number<int>(text.substr(8, 2), 1, 31);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table is indexed from 0, hence the month minus 1. 2024-02-29 passes because 28 + 1 days
    // are allowed, while 2023-02-29 is refused.
    const int days = kDays[*month - 1] + (*month == 2 && leap_year(*year) ? 1 : 0);
    if (*day > days) {
        return std::nullopt;
    }
    return LocalTime{*year, *month, *day, 0, 0, 0};
}

std::optional<host::MouseButton> parse_button(std::string_view word) {
    if (word == "left") return host::MouseButton::Left;
    if (word == "right") return host::MouseButton::Right;
    if (word == "middle") return host::MouseButton::Middle;
    return std::nullopt;
}

bool ends_with_png(std::string_view name) {
    // Five characters at least, so that something stands before the suffix: ".png" alone is no
    // file name.
    if (name.size() < 5) {
        return false;
    }
    std::string suffix(name.substr(name.size() - 4));
    for (char& c : suffix) {
        // Only the copied suffix is lowered for the comparison. "SHOT.PNG" passes, and the name
        // itself keeps its capitals.
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return suffix == ".png";
}

// One command's words: its verb, what follows the verb as written, and that split in words.
struct Words {
    std::string name;
    std::string_view rest;
    std::vector<std::string_view> args;
    bool nested = false;  // the command of an 'at'
};

// Declared ahead because parse_at calls it for the inner command, while its definition needs
// kVerbs and so every parser in it.
std::string parse_command(std::string_view text, Command& command, bool nested);

std::string expect_count(const Words& w, std::size_t min, std::size_t max, const std::string& form) {
    if (w.args.size() < min || w.args.size() > max) {
        return "'" + w.name + "' takes the form: " + form;
    }
    return {};
}

// Shared by the commands that take a point. `form` is only for the error message. With no third
// word the button keeps the default of Command, the left one.
std::string parse_point(const Words& w, Command& command, const std::string& form) {
    if (auto error = expect_count(w, 2, 3, form); !error.empty()) {
        return error;
    }
    // The limits are those of a signed 16-bit number, so the casts to int16_t below cannot change
    // a value. Negative coordinates are allowed.
    const auto x = number<int>(w.args[0], -32768, 32767);
    const auto y = number<int>(w.args[1], -32768, 32767);
    if (!x || !y) {
        return "'" + w.name + "': X and Y must be whole numbers (screen coordinates)";
    }
    command.pt = POINT{static_cast<std::int16_t>(*x), static_cast<std::int16_t>(*y)};
    if (w.args.size() == 3) {
        const auto button = parse_button(w.args[2]);
        if (!button) {
            return "'" + w.name + "': the button must be left, right or middle, not " + quote(w.args[2]);
        }
        command.button = *button;
    }
    return {};
}

std::string parse_wait(const Words& w, Command& command) {
    command.kind = CommandKind::Wait;
    if (auto error = expect_count(w, 1, 1, "wait MS"); !error.empty()) {
        return error;
    }
    // The upper limit is the largest signed 32-bit value, which is also the most that the int
    // timeout of poll in RealScriptClock::reach can hold.
    const auto ms = number<DWORD>(w.args[0], 0, 0x7FFFFFFF);
    if (!ms) {
        return "'wait': MS must be a whole number of milliseconds, not " + quote(w.args[0]);
    }
    command.ms = *ms;
    return {};
}

// Handles a command that waits for a point in the run. For "at transition 3 screenshot a.png" it
// sets nth to 3, parses "screenshot a.png" into a Command of its own and hangs that on `then`.
// Without a count nth stays 1, the next transition.
std::string parse_at(const Words& w, Command& command) {
    if (w.nested) {
        return "'at' cannot be nested";
    }
    std::string_view rest = w.rest;
    const std::string_view point = next_word(rest);
    if (point == "decode") {
        command.kind = CommandKind::AtDecode;
    } else if (point == "transition") {
        command.kind = CommandKind::AtTransition;
        // A count first: no command starts with a digit.
        if (std::string_view count = rest; !rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
            // next_word moves `count` past the number while `rest` still holds it; `rest` follows
            // only once the number is good. "3x" is refused as a count and not tried as a command.
            const auto nth = number<std::uint32_t>(next_word(count), 1, 65535);
            if (!nth) {
                return "'at transition N': N must be a whole number from 1 (the next transition) to 65535";
            }
            command.nth = *nth;
            rest = count;
        }
    } else {
        return "'at' takes the form: at decode COMMAND, or at transition [N] COMMAND";
    }
    // Tested after the count is taken off, so "at transition 3" with nothing behind it is caught
    // here too.
    if (rest.empty()) {
        return "'at " + std::string(point) + "' needs a command to run";
    }
    auto inner = std::make_shared<Command>();
    // The inner command carries the line of its 'at', so that a failure while it runs can still be
    // reported against the script.
    inner->line = command.line;
    // Passing true marks the inner command as nested, which makes a second 'at' fail and limits
    // the recursion to one level.
    if (auto error = parse_command(rest, *inner, true); !error.empty()) {
        return error;
    }
    if (inner->kind == CommandKind::Wait) {
        return "'at " + std::string(point) + "' cannot run 'wait': time moves only while the program waits";
    }
    command.then = std::move(inner);
    return {};
}

std::string parse_key(const Words& w, Command& command) {
    command.kind = CommandKind::Key;
    std::vector<std::string_view> key_args = w.args;
    // The comparison is case-sensitive, and that tells the action from the arrow keys: "key DOWN"
    // presses the down arrow, "key down DOWN" holds it, and "key down" alone fails for want of a
    // name.
    if (!key_args.empty() && (key_args[0] == "down" || key_args[0] == "up")) {
        command.kind = key_args[0] == "down" ? CommandKind::KeyDown : CommandKind::KeyUp;
        key_args.erase(key_args.begin());
    }
    if (key_args.size() != 1) {
        return "'key' takes the form: key [down|up] [ALT+|SHIFT+|CTRL+]NAME";
    }
    const auto chord = parse_chord(key_args[0]);
    if (!chord) {
        return "'key': " + quote(key_args[0]) + " is not a key name (F1, RETURN, ESCAPE, A, ALT+F4, ...)";
    }
    command.key = *chord;
    return {};
}

std::string parse_type(const Words& w, Command& command) {
    command.kind = CommandKind::Type;
    // The text is the rest of the line as written, inner blanks included.
    if (w.rest.empty()) {
        return "'type' needs the text to type";
    }
    // Every character is tried now, so that a text which cannot be typed is a script error with a
    // line number and not a surprise in the middle of the run. The chords are not kept; only the
    // text is.
    for (char ch : w.rest) {
        if (!chord_for_char(ch)) {
            return "'type': the character " + quote(std::string_view(&ch, 1)) + " cannot be typed on the keyboard";
        }
    }
    command.text = std::string(w.rest);
    return {};
}

std::string parse_move(const Words& w, Command& command) {
    command.kind = CommandKind::Move;
    // parse_point would accept a third word as a button, so the count is settled here first.
    if (w.args.size() != 2) {
        return "'move' takes the form: move X Y";
    }
    return parse_point(w, command, "move X Y");
}

std::string parse_button_command(const Words& w, Command& command) {
    // Any name other than "click" and "down" counts as "up". A further verb mapped to this parser
    // in kVerbs needs a branch of its own here.
    command.kind = w.name == "click" ? CommandKind::Click : w.name == "down" ? CommandKind::Down : CommandKind::Up;
    return parse_point(w, command, w.name + " X Y [left|right|middle]");
}

std::string parse_control(const Words& w, Command& command) {
    const bool spin = w.name == "spin";
    command.kind = spin ? CommandKind::Spin : CommandKind::ClickControl;
    // The minimum and maximum are the same: two words for 'spin', one for 'click-control'. Past
    // this check w.args[0] exists, and w.args[1] does too for 'spin'.
    if (auto error = expect_count(w, spin ? 2 : 1, spin ? 2 : 1, spin ? "spin ID up|down" : "click-control ID");
        !error.empty()) {
        return error;
    }
    const auto id = number<int>(w.args[0], 0, 0xFFFF);
    if (!id) {
        return "'" + w.name + "': ID must be a control id from 0 to 65535, not " + quote(w.args[0]);
    }
    command.control_id = *id;
    if (spin) {
        if (w.args[1] != "up" && w.args[1] != "down") {
            return "'spin': the direction must be up or down, not " + quote(w.args[1]);
        }
        command.spin = w.args[1] == "up" ? SpinDirection::Up : SpinDirection::Down;
    }
    return {};
}

std::string parse_dosbox(const Words& w, Command& command) {
    command.kind = CommandKind::DosBox;
    if (w.args.size() != 1 || (w.args[0] != "on" && w.args[0] != "off")) {
        return "'dosbox' takes the form: dosbox on|off";
    }
    command.on = w.args[0] == "on";
    return {};
}

std::string parse_date_command(const Words& w, Command& command) {
    command.kind = CommandKind::Date;
    if (auto error = expect_count(w, 1, 1, "date YYYY-MM-DD"); !error.empty()) {
        return error;
    }
    const auto date = parse_date(w.args[0]);
    if (!date) {
        return "'date': " + quote(w.args[0]) + " is not a date YYYY-MM-DD from 1980 to 2099";
    }
    command.date = *date;
    return {};
}

std::string parse_screenshot(const Words& w, Command& command) {
    command.kind = CommandKind::Screenshot;
    // The name is the rest of the line and not a single word, so it may hold blanks, as in
    // "screenshot main window.png".
    if (w.rest.empty() || !ends_with_png(w.rest)) {
        return "'screenshot' takes the form: screenshot FILE.png";
    }
    // A NUL would end the name early, before its ".png"; no control byte belongs in one.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    if (std::any_of(w.rest.begin(), w.rest.end(), control)) {
        return "'screenshot': the file name " + quote(w.rest) + " holds control characters";
    }
    command.text = std::string(w.rest);
    return {};
}

// The commands that take no arguments.
template <CommandKind kind>
std::string parse_bare(const Words& w, Command& command) {
    command.kind = kind;
    return w.args.empty() ? std::string{} : "'" + w.name + "' takes no arguments";
}

struct Verb {
    std::string_view name;
    std::string (*parse)(const Words& w, Command& command);
};

// Names match exactly and in lower case. No name occurs twice, so the order has no meaning. Where
// several verbs share a parser, it tells them apart by w.name.
constexpr Verb kVerbs[] = {
    {"wait", parse_wait},
    {"at", parse_at},
    {"key", parse_key},
    {"type", parse_type},
    {"move", parse_move},
    {"click", parse_button_command},
    {"down", parse_button_command},
    {"up", parse_button_command},
    {"click-control", parse_control},
    {"spin", parse_control},
    {"dosbox", parse_dosbox},
    {"date", parse_date_command},
    {"screenshot", parse_screenshot},
    {"activity", parse_bare<CommandKind::Activity>},
    {"close", parse_bare<CommandKind::Close>},
    {"endsession", parse_bare<CommandKind::EndSession>},
    {"state", parse_bare<CommandKind::State>},
};

// Parses the command on one line (comments and blank lines already removed). Returns an
// error message, empty on success.
std::string parse_command(std::string_view text, Command& command, bool nested) {
    Words w;
    w.rest = text;
    // next_word also shortens w.rest to what follows the verb, so this has to come before
    // words_of; otherwise the verb would turn up among its own arguments.
    w.name = std::string(next_word(w.rest));
    w.args = words_of(w.rest);
    w.nested = nested;
    for (const Verb& verb : kVerbs) {
        if (verb.name == w.name) {
            return verb.parse(w, command);
        }
    }
    return "unknown command " + quote(w.name);
}

}  // namespace

// A new kind of input has to be added to this list, or it falls to the default and does not count
// as input. AtDecode and AtTransition give false even when the command they hold is an input; a
// caller who cares must look at `then`.
bool is_input(CommandKind kind) {
    switch (kind) {
        case CommandKind::Key:
        case CommandKind::KeyDown:
        case CommandKind::KeyUp:
        case CommandKind::Type:
        case CommandKind::Move:
        case CommandKind::Click:
        case CommandKind::Down:
        case CommandKind::Up:
        case CommandKind::ClickControl:
        case CommandKind::Spin: return true;
        default: return false;
    }
}

ParsedScript parse_script(std::string_view text) {
    ParsedScript script;
    int line_number = 0;
    while (!text.empty()) {
        // Counted before blank lines and comments are skipped, so the numbers match those an
        // editor shows.
        ++line_number;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::string_view content = trim(line);
        // A '#' opens a comment only as the first character that is not blank. Later in a line it
        // is ordinary text: "type a # b" types it, and "wait 5 # pause" fails for too many words.
        if (content.empty() || content.front() == '#') {
            continue;
        }
        Command command;
        command.line = line_number;
        if (std::string error = parse_command(content, command, false); !error.empty()) {
            // A bad line is recorded and left out of `commands`, and parsing goes on, so one pass
            // finds all the errors. The commands that remain are then only part of the script; the
            // caller must look at `errors` before playing them.
            script.errors.push_back({line_number, std::move(error)});
            continue;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace win16::headless
