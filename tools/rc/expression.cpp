// Integer expressions of a script: numbers, defined and built-in names, | + - ~ and
// parentheses; in styles, NOT clears bits from what the statement gives by default.
#include <strings.h>

#include "parser.h"
#include "style_names.h"

namespace rc {

// Letter case is ignored. The kind is checked too, so a quoted "BEGIN" is text and never a
// keyword.
bool Parser::is_keyword(const Token& token, const char* word) const {
    return token.kind == TokenKind::Identifier && strcasecmp(token.text.c_str(), word) == 0;
}

// Always throws, which is why callers carry on after it as if their check had passed.
void Parser::fail(const Token& at, const std::string& message) const { throw CompileError(at.pos, message); }

// One operand. A sign or ~ applies to the next operand only, so -2 + 3 is 1. Parentheses go back
// to number_expression, which means NOT is refused inside them even within a style.
long Parser::primary() {
    const Token t = lexer_.next();
    if (t.kind == TokenKind::Number) return t.value;
    if (t.kind == TokenKind::Punct && t.text == "-") return -primary();
    if (t.kind == TokenKind::Punct && t.text == "~") return ~primary();
    if (t.kind == TokenKind::Punct && t.text == "(") {
        const long value = number_expression();
        const Token close = lexer_.next();
        if (close.kind != TokenKind::Punct || close.text != ")") fail(close, "expected ')'");
        return value;
    }
    if (t.kind == TokenKind::Identifier) {
        // The lexer has already replaced macros, so a name that gets here can only be a built-in
        // one.
        if (const auto value = builtin_name_value(t.text)) return *value;
        fail(t, "unknown name '" + t.text + "'");
    }
    fail(t, t.kind == TokenKind::End ? "unexpected end of file, expected a number"
                                     : "expected a number, found '" + t.text + "'");
}

// Reports NOT through `negated` and leaves the value itself unchanged; the caller decides whether
// to clear those bits or refuse the word.
long Parser::term(bool* negated) {
    *negated = false;
    if (is_keyword(lexer_.peek(), "NOT")) {
        lexer_.next();
        *negated = true;
    }
    return primary();
}

namespace {

bool is_operator(const Token& t) {
    return t.kind == TokenKind::Punct && (t.text == "|" || t.text == "+" || t.text == "-");
}

}  // namespace

// Works strictly left to right with no precedence among the operators: 1 | 2 + 1 is (1 | 2) + 1 =
// 4, not 3 as in C.
long Parser::number_expression() {
    bool negated = false;
    const Token first = lexer_.peek();
    long value = term(&negated);
    if (negated) fail(first, "NOT is allowed only in styles");
    while (is_operator(lexer_.peek())) {
        const std::string op = lexer_.next().text;
        const Token at = lexer_.peek();
        const long rhs = term(&negated);
        if (negated) fail(at, "NOT is allowed only in styles");
        value = op == "|" ? (value | rhs) : op == "+" ? value + rhs : value - rhs;
    }
    return value;
}

// Applies each term to `base` in turn, the first as if after |. NOT clears its term's bits
// whichever operator precedes it, and order matters: NOT A | A ends with A set.
std::uint32_t Parser::style_expression(std::uint32_t base) {
    std::uint32_t value = base;
    std::string op = "|";
    for (;;) {
        bool negated = false;
        const auto t = static_cast<std::uint32_t>(term(&negated));
        if (negated) {
            value &= ~t;
        } else if (op == "|") {
            value |= t;
        } else {
            value = op == "+" ? value + t : value - t;
        }
        if (!is_operator(lexer_.peek())) return value;
        op = lexer_.next().text;
    }
}

// Accepts both signed and unsigned spellings of 16 bits and keeps the bit pattern: -1 and 65535
// both give -1, and 40000 gives -25536.
std::int16_t Parser::short_value(const char* what) {
    const Token at = lexer_.peek();
    const long value = number_expression();
    if (value < -32768 || value > 65535) fail(at, std::string(what) + " out of the 16-bit range");
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

std::string Parser::string_value(const char* what) {
    const Token t = lexer_.next();
    if (t.kind != TokenKind::String) fail(t, std::string("expected a string for ") + what);
    return t.text;
}

// Consumes the token only when it is a comma, so a false result leaves the input untouched for the
// caller to try something else.
bool Parser::accept_comma() {
    const Token& t = lexer_.peek();
    if (t.kind == TokenKind::Punct && t.text == ",") {
        lexer_.next();
        return true;
    }
    return false;
}

void Parser::expect_comma() {
    if (!accept_comma()) {
        const Token& t = lexer_.peek();
        fail(t, t.kind == TokenKind::End ? "unexpected end of file, expected ','"
                                         : "expected ',' before '" + t.text + "'");
    }
}

}  // namespace rc
