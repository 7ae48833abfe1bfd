// The resource script parser: MENU, DIALOG, ICON and BITMAP statements into a Script.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "lexer.h"
#include "script.h"

namespace rc {

// Parses a script file. Picture files and #include files are looked up beside the script,
// then in `search_dirs`. Returns nullopt with "file:line: error: ..." in `error`.
std::optional<Script> parse_script_file(const std::filesystem::path& path,
                                        const std::vector<std::filesystem::path>& search_dirs, std::string* error);

// The same for script text held in memory (tests); `name` stands for the file in messages.
std::optional<Script> parse_script_text(const std::string& name, const std::string& text,
                                        const std::vector<std::filesystem::path>& search_dirs, std::string* error);

class Parser {
public:
    Parser(Lexer& lexer, std::vector<std::filesystem::path> search_dirs);
    Script parse();

private:
    // top level and menus (parser.cpp)
    void statement(Script& script);
    ResourceId resource_name();
    void skip_load_options();
    void block_begin(const char* what);
    bool at_block_end();
    std::vector<MenuItem> menu_items();
    std::uint16_t menu_options();
    std::filesystem::path picture_path();
    template <class Convert>
    auto picture(Convert convert);
    void icon(Script& script, ResourceId name);
    void bitmap(Script& script, ResourceId name);

    // dialogs (dialog_parser.cpp)
    Dialog dialog(ResourceId name);
    Control control_statement(const Token& keyword);
    Control generic_control();

    // expressions and small pieces (expression.cpp)
    long number_expression();
    std::uint32_t style_expression(std::uint32_t base);
    long term(bool* negated);
    long primary();
    std::int16_t short_value(const char* what);
    std::string string_value(const char* what);
    void expect_comma();
    bool accept_comma();
    bool is_keyword(const Token& token, const char* word) const;
    [[noreturn]] void fail(const Token& at, const std::string& message) const;

    Lexer& lexer_;
    std::vector<std::filesystem::path> search_dirs_;
};

}  // namespace rc
