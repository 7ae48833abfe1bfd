// Tokens of a resource script, with the preprocessor folded in: comments, #include of
// another file and object-like #define macros, which expand where their names appear.
#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compile_error.h"

namespace rc {

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier, string contents (escapes resolved) or punctuation
    long value = 0;    // numbers
    SourcePos pos;
};

class Lexer {
public:
    explicit Lexer(std::vector<std::filesystem::path> include_dirs = {});

    void push_file(const std::filesystem::path& path);
    void push_text(const std::string& name, std::string text);

    Token next();
    const Token& peek();
    SourcePos where();

private:
    struct Source {
        std::string name;
        std::filesystem::path dir;
        std::string text;
        std::size_t offset = 0;
        int line = 1;
        bool at_line_start = true;
    };

    Token scan();
    bool skip_blanks_and_comments();
    void directive();
    std::string rest_of_line();
    Token scan_number();
    Token scan_string();
    Token scan_identifier();
    std::filesystem::path find_include(const std::string& name, bool quoted);
    Source& top() { return sources_.back(); }
    SourcePos pos_here();

    std::vector<std::filesystem::path> include_dirs_;
    std::vector<Source> sources_;
    std::map<std::string, std::vector<Token>> macros_;
    std::deque<Token> pending_;    // looked ahead by peek()
    std::deque<Token> expansion_;  // the rest of a macro being expanded
};

}  // namespace rc
