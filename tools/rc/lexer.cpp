/*
 * Turns script text into tokens, handling comments, #include, #define and #undef on the way.
 * Sources form a stack whose top is being read: an #include pushes a file, and scan pops it at its
 * end and goes on in the including one. Tokens reach the parser through next and peek, which share
 * a queue of tokens looked at but not yet taken, while scan first empties a second queue holding
 * the rest of an expanded macro. Directives take effect as the scan passes them, so a macro counts
 * only for the text after its #define.
 */
#include "lexer.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rc {

namespace {

// A dot may stand inside a name but not start one, so an unquoted file name such as app.ico is one
// token.
bool is_ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_ident_char(char c) { return is_ident_start(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

Lexer::Lexer(std::vector<std::filesystem::path> include_dirs) : include_dirs_(std::move(include_dirs)) {}

// Puts a whole file on top of the stack. Its folder is recorded after the push, for find_include
// to search first when this file includes a quoted name.
void Lexer::push_file(const std::filesystem::path& path) {
    std::error_code error;
    std::ifstream in;
    // Only a file: a folder would read as an empty script.
    if (std::filesystem::is_regular_file(path, error)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        throw CompileError(sources_.empty() ? SourcePos{path.string(), 0} : pos_here(),
                           "cannot open '" + path.string() + "'");
    }
    std::ostringstream text;
    text << in.rdbuf();
    push_text(path.string(), text.str());
    top().dir = path.parent_path();
}

void Lexer::push_text(const std::string& name, std::string text) {
    // The limit also stops a file that includes itself, which would otherwise push sources without
    // end.
    if (sources_.size() >= 16) throw CompileError(pos_here(), "#include nested too deeply");
    Source source;
    source.name = name;
    source.text = std::move(text);
    sources_.push_back(std::move(source));
}

SourcePos Lexer::pos_here() {
    if (sources_.empty()) return {};
    return {top().name, top().line};
}

SourcePos Lexer::where() { return peek().pos; }

// The reference is to the front of the queue, so it holds only until next takes that token.
// Callers that need the token longer copy it.
const Token& Lexer::peek() {
    if (pending_.empty()) pending_.push_back(scan());
    return pending_.front();
}

Token Lexer::next() {
    if (pending_.empty()) return scan();
    Token token = std::move(pending_.front());
    pending_.pop_front();
    return token;
}

// Moves the top source to the start of its next token and returns true, or returns false at its
// end. It does not pop the source; scan does that.
bool Lexer::skip_blanks_and_comments() {
    Source& s = top();
    while (s.offset < s.text.size()) {
        const char c = s.text[s.offset];
        if (c == '\n') {
            ++s.line;
            s.at_line_start = true;
            ++s.offset;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++s.offset;
        } else if (s.text.compare(s.offset, 2, "//") == 0) {
            while (s.offset < s.text.size() && s.text[s.offset] != '\n') ++s.offset;
        } else if (s.text.compare(s.offset, 2, "/*") == 0) {
            // Kept so that an unterminated comment is reported where it opens, not at the end of
            // the file.
            const int start_line = s.line;
            s.offset += 2;
            while (s.offset < s.text.size() && s.text.compare(s.offset, 2, "*/") != 0) {
                if (s.text[s.offset] == '\n') ++s.line;
                ++s.offset;
            }
            if (s.offset >= s.text.size()) throw CompileError({s.name, start_line}, "unterminated comment");
            s.offset += 2;
        } else if (c == '#' && s.at_line_start) {
            ++s.offset;
            directive();
            // Starts afresh because `s` still refers to the source that held the directive, which
            // need not be the top one now.
            return skip_blanks_and_comments();  // the directive may have pushed a file
        } else {
            s.at_line_start = false;
            return true;
        }
    }
    return false;
}

std::string Lexer::rest_of_line() {
    Source& s = top();
    const std::size_t end = s.text.find('\n', s.offset);
    const std::size_t stop = end == std::string::npos ? s.text.size() : end;
    std::string rest = s.text.substr(s.offset, stop - s.offset);
    // Stops before the newline, so that skip_blanks_and_comments still counts the line and marks
    // the start of the next one.
    s.offset = stop;
    return rest;
}

void Lexer::directive() {
    const SourcePos pos = pos_here();
    std::istringstream line(rest_of_line());
    std::string word;
    line >> word;
    std::string rest;
    std::getline(line, rest);
    const std::size_t first = rest.find_first_not_of(" \t");
    rest = first == std::string::npos ? "" : rest.substr(first);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.pop_back();

    if (word == "include") {
        if (rest.size() < 2 ||
            !((rest.front() == '"' && rest.back() == '"') || (rest.front() == '<' && rest.back() == '>'))) {
            throw CompileError(pos, "#include wants \"file\" or <file>");
        }
        const std::string name = rest.substr(1, rest.size() - 2);
        // The Windows names (styles, IDOK) are built into the compiler.
        if (lower(name) == "windows.h") return;
        push_file(find_include(name, rest.front() == '"'));
    } else if (word == "define" || word == "undef") {
        std::size_t n = 0;
        while (n < rest.size() && is_ident_char(rest[n])) ++n;
        const std::string name = rest.substr(0, n);
        if (name.empty() || !is_ident_start(name[0])) throw CompileError(pos, "#" + word + " wants a name");
        if (word == "undef") {
            macros_.erase(name);
            return;
        }
        // Only a parenthesis touching the name means arguments; #define A (1) has a space and is
        // an ordinary value.
        if (n < rest.size() && rest[n] == '(') throw CompileError(pos, "macros with arguments are not supported");
        // The value is tokenised (and expanded) now, so later uses only splice tokens in.
        Lexer value(include_dirs_);
        // Works on the macros known so far. After #define A 1 and #define B A, B stays 1 even if A
        // is later undefined; had A been defined after B, B would keep the plain name A. For the
        // same reason a macro naming itself cannot loop.
        value.macros_ = macros_;
        value.push_text(pos.file, rest.substr(n));
        // Errors inside the value then show the line of the #define, and a # in it is an
        // unexpected character, not a directive.
        value.top().line = pos.line;
        value.top().at_line_start = false;
        std::vector<Token> tokens;
        for (Token t = value.next(); t.kind != TokenKind::End; t = value.next()) tokens.push_back(t);
        macros_[name] = std::move(tokens);
    } else {
        throw CompileError(pos, "unsupported preprocessor directive '#" + word + "'");
    }
}

// A quoted name is looked for beside the including file first, then in the include folders in
// their given order; the first match wins.
std::filesystem::path Lexer::find_include(const std::string& name, bool quoted) {
    std::vector<std::filesystem::path> dirs;
    if (quoted) dirs.push_back(top().dir);
    dirs.insert(dirs.end(), include_dirs_.begin(), include_dirs_.end());
    // A name the file system refuses (too long, say) is one it cannot find, not an end.
    std::error_code error;
    for (const auto& dir : dirs) {
        const auto candidate = dir / name;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    throw CompileError(pos_here(), "cannot find include file '" + name + "'");
}

Token Lexer::scan() {
    // These tokens were expanded when the macro was defined, so they are handed out without
    // another lookup.
    if (!expansion_.empty()) {
        Token token = std::move(expansion_.front());
        expansion_.pop_front();
        return token;
    }
    while (!sources_.empty()) {
        if (!skip_blanks_and_comments()) {
            // The last source is never popped, so the End token has a position and asking again
            // gives End again.
            if (sources_.size() == 1) break;
            sources_.pop_back();
            continue;
        }
        const char c = top().text[top().offset];
        if (std::isdigit(static_cast<unsigned char>(c))) return scan_number();
        if (c == '"') return scan_string();
        if (is_ident_start(c)) {
            Token ident = scan_identifier();
            auto macro = macros_.find(ident.text);
            if (macro == macros_.end()) return ident;
            for (const Token& t : macro->second) {
                Token copy = t;
                // Errors should point to where the macro is used, not to where it was defined.
                copy.pos = ident.pos;
                expansion_.push_back(copy);
            }
            if (expansion_.empty()) continue;  // a macro defined as nothing
            Token first = expansion_.front();
            expansion_.pop_front();
            return first;
        }
        if (std::string(",|(){}+-~").find(c) != std::string::npos) {
            ++top().offset;
            return Token{TokenKind::Punct, std::string(1, c), 0, pos_here()};
        }
        throw CompileError(pos_here(), std::string("unexpected character '") + c + "'");
    }
    return Token{TokenKind::End, "", 0, pos_here()};
}

// Takes the whole run of letters and digits first, so 12abc is one bad number and not a number
// followed by a name.
Token Lexer::scan_number() {
    Source& s = top();
    const SourcePos pos = pos_here();
    std::size_t end = s.offset;
    while (end < s.text.size() && std::isalnum(static_cast<unsigned char>(s.text[end]))) ++end;
    std::string digits = s.text.substr(s.offset, end - s.offset);
    s.offset = end;
    while (!digits.empty() &&
           (digits.back() == 'L' || digits.back() == 'l' || digits.back() == 'U' || digits.back() == 'u')) {
        digits.pop_back();
    }
    // 0x10L loses its L, and "10" is read in base 16 as 16. Without the prefix the base is always
    // 10, so 010 is ten.
    const bool hex = digits.size() > 2 && (digits[1] == 'x' || digits[1] == 'X') && digits[0] == '0';
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(hex ? digits.substr(2) : digits, &used, hex ? 16 : 10);
    } catch (const std::exception&) {
        used = 0;
    }
    // stol stops quietly at the first character it cannot use, so the count must match the full
    // length. A number too big for stol leaves `used` at 0 and fails here too.
    if (used != (hex ? digits.size() - 2 : digits.size()) || value > 0xFFFFFFFFL) {
        throw CompileError(pos, "bad number '" + digits + "'");
    }
    return Token{TokenKind::Number, digits, value, pos};
}

Token Lexer::scan_identifier() {
    Source& s = top();
    const SourcePos pos = pos_here();
    std::size_t end = s.offset;
    while (end < s.text.size() && is_ident_char(s.text[end])) ++end;
    Token token{TokenKind::Identifier, s.text.substr(s.offset, end - s.offset), 0, pos};
    s.offset = end;
    return token;
}

}  // namespace rc
