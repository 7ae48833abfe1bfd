// Top level of a script (which resource each statement defines), menus, icons and bitmaps.
#include "parser.h"

#include <strings.h>

#include <system_error>

#include "win16/user.h"

namespace rc {

namespace {

// Text names match without regard to case and numbers match by value, but a text never matches a
// number. ABOUT and About therefore clash, while "5" and 5 are two different names.
bool same_name(const ResourceId& a, const ResourceId& b) {
    if (a.text && b.text) return strcasecmp(a.text->c_str(), b.text->c_str()) == 0;
    return !a.text && !b.text && a.id == b.id;
}

// Works on each of the four lists in Script, because their element types all have a `name` field.
// An empty list gives false.
template <class List>
bool has_name(const List& list, const ResourceId& name) {
    for (const auto& r : list) {
        if (same_name(r.name, name)) return true;
    }
    return false;
}

}  // namespace

// The lexer is held by reference, so it must outlive the parser. The order of the directories is
// the order in which picture files are looked for.
Parser::Parser(Lexer& lexer, std::vector<std::filesystem::path> search_dirs)
    : lexer_(lexer), search_dirs_(std::move(search_dirs)) {}

// Each pass must consume one whole statement, since the loop ends only when the next token is End.
// An empty script gives an empty Script rather than an error.
Script Parser::parse() {
    Script script;
    while (lexer_.peek().kind != TokenKind::End) statement(script);
    return script;
}

// Bare words and quoted strings both become text names, with id left at 0.
ResourceId Parser::resource_name() {
    const Token t = lexer_.next();
    if (t.kind == TokenKind::Identifier || t.kind == TokenKind::String) return ResourceId{t.text, 0};
    if (t.kind == TokenKind::Number) {
        // The range is checked on the long value before it is narrowed; otherwise 65537 would wrap
        // to id 1.
        if (t.value < 1 || t.value > 0xFFFF) fail(t, "resource id must lie in 1..65535");
        return ResourceId{std::nullopt, static_cast<std::uint16_t>(t.value)};
    }
    fail(t, "expected a resource name, found '" + t.text + "'");
}

void Parser::statement(Script& script) {
    // A copy of the token, taken before resource_name() consumes it, so that later errors can
    // still point at the start of the statement.
    const Token name_token = lexer_.peek();
    ResourceId name = resource_name();
    const Token type = lexer_.next();
    if (type.kind != TokenKind::Identifier) {
        fail(type, type.kind == TokenKind::End ? "unexpected end of file after '" + name.describe() + "'"
                                               : "expected a resource type after '" + name.describe() + "'");
    }
    // Names need to be unique only within one kind, so a menu and a dialog may share one. Each
    // branch checks before it reads the body, and the error is placed at the second definition.
    auto duplicate = [&](const char* kind) {
        fail(name_token, std::string(kind) + " '" + name.describe() + "' defined twice");
    };
    if (is_keyword(type, "MENU")) {
        if (has_name(script.menus, name)) duplicate("menu");
        skip_load_options();
        block_begin("MENU");
        // The name is copied here, not moved, because the check for an empty menu still describes
        // it.
        Menu menu{name, menu_items()};
        if (menu.items.empty()) fail(name_token, "menu '" + name.describe() + "' has no items");
        script.menus.push_back(std::move(menu));
    } else if (is_keyword(type, "DIALOG")) {
        if (has_name(script.dialogs, name)) duplicate("dialog");
        script.dialogs.push_back(dialog(name));
    } else if (is_keyword(type, "ICON")) {
        if (has_name(script.icons, name)) duplicate("icon");
        icon(script, name);
    } else if (is_keyword(type, "BITMAP")) {
        if (has_name(script.bitmaps, name)) duplicate("bitmap");
        bitmap(script, name);
    } else {
        fail(type, "unsupported resource type '" + type.text + "'");
    }
}

// Accepts the options in any order and number, including none, and discards them. The first token
// that is not an option stays in the lexer for the caller.
void Parser::skip_load_options() {
    static const char* const options[] = {"PRELOAD",     "LOADONCALL", "FIXED", "MOVEABLE",
                                          "DISCARDABLE", "PURE",       "IMPURE"};
    for (;;) {
        bool found = false;
        for (const char* option : options) found = found || is_keyword(lexer_.peek(), option);
        if (!found) return;
        lexer_.next();
    }
}

// The kind of opener is not remembered: at_block_end() takes END or } for either one.
void Parser::block_begin(const char* what) {
    const Token t = lexer_.next();
    if (!(is_keyword(t, "BEGIN") || (t.kind == TokenKind::Punct && t.text == "{"))) {
        fail(t, std::string("expected BEGIN to open the ") + what + " block");
    }
}

// Consumes the closing token when it returns true and nothing when it returns false, so callers
// must not look for END again. Failing at the end of the input is what stops menu_items() from
// looping on a block that is never closed.
bool Parser::at_block_end() {
    const Token& t = lexer_.peek();
    if (t.kind == TokenKind::End) fail(t, "unexpected end of file, expected END");
    if (is_keyword(t, "END") || (t.kind == TokenKind::Punct && t.text == "}")) {
        lexer_.next();
        return true;
    }
    return false;
}

// Reads options separated by commas, spaces or both, and combines their flags: ", GRAYED, CHECKED"
// gives MF_GRAYED | MF_CHECKED.
std::uint16_t Parser::menu_options() {
    static const struct {
        const char* word;
        std::uint16_t flag;
    } options[] = {{"GRAYED", MF_GRAYED},       {"INACTIVE", MF_DISABLED},         {"CHECKED", MF_CHECKED},
                   {"MENUBREAK", MF_MENUBREAK}, {"MENUBARBREAK", MF_MENUBARBREAK}, {"HELP", MF_HELP}};
    std::uint16_t flags = 0;
    while (accept_comma() || lexer_.peek().kind == TokenKind::Identifier) {
        bool found = false;
        for (const auto& option : options) {
            if (is_keyword(lexer_.peek(), option.word)) {
                lexer_.next();
                flags |= option.flag;
                found = true;
                break;
            }
        }
        // A word that is no option is left unread. This is how the list ends at the next MENUITEM,
        // POPUP, BEGIN or END, which are identifiers too.
        if (!found) break;
    }
    return flags;
}

// Call this after block_begin(); it reads up to and including the matching closer. Pop-ups
// recurse, so each level consumes its own END. An empty block returns an empty list, which both
// callers reject.
std::vector<MenuItem> Parser::menu_items() {
    std::vector<MenuItem> items;
    while (!at_block_end()) {
        const Token keyword = lexer_.next();
        MenuItem item;
        if (is_keyword(keyword, "MENUITEM")) {
            if (is_keyword(lexer_.peek(), "SEPARATOR")) {
                lexer_.next();
                // A separator keeps its text unset and its id at 0.
                item.flags = MF_SEPARATOR;
            } else {
                item.text = string_value("the menu item's text");
                expect_comma();
                // Kept because number_expression() may consume several tokens, and the error
                // should point at the first. Unlike a resource id, an item id may be 0.
                const Token at = lexer_.peek();
                const long id = number_expression();
                if (id < 0 || id > 0xFFFF) fail(at, "menu item id must lie in 0..65535");
                item.id = static_cast<std::uint16_t>(id);
                item.flags = menu_options();
            }
        } else if (is_keyword(keyword, "POPUP")) {
            item.text = string_value("the pop-up's text");
            item.flags = static_cast<std::uint16_t>(menu_options() | MF_POPUP);
            block_begin("POPUP");
            item.popup = menu_items();
            if (item.popup.empty()) fail(keyword, "pop-up '" + *item.text + "' has no items");
        } else {
            fail(keyword, "expected MENUITEM, POPUP or END, found '" + keyword.text + "'");
        }
        items.push_back(std::move(item));
    }
    return items;
}

// An absolute path is returned without a check, so a missing file shows up when picture() reads
// it. A relative one is tried in each directory in turn, and the first regular file found wins.
std::filesystem::path Parser::picture_path() {
    const Token t = lexer_.next();
    if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier) fail(t, "expected a file name");
    const std::filesystem::path name(t.text);
    if (name.is_absolute()) return name;
    std::error_code error;  // a name the file system refuses is one it cannot find
    for (const auto& dir : search_dirs_) {
        if (std::filesystem::is_regular_file(dir / name, error)) return dir / name;
    }
    fail(t, "cannot find file '" + t.text + "'");
}

// Reads the picture file a statement names and converts it; a failure names the line.
template <class Convert>
auto Parser::picture(Convert convert) {
    // Load options stand between the resource type and the file name, so they go first and `at`
    // then marks the name itself. The return type is deduced, so this definition must stay above
    // icon() and bitmap().
    skip_load_options();
    const Token at = lexer_.peek();
    const auto path = picture_path();
    const auto bytes = read_file_bytes(path);
    if (!bytes) fail(at, "cannot read '" + path.string() + "'");
    std::string error;
    // `convert` takes the file's bytes and an error string, and returns an optional-like result
    // whose content is moved out below.
    auto converted = convert(*bytes, &error);
    if (!converted) fail(at, path.filename().string() + ": " + error);
    return std::move(*converted);
}

void Parser::icon(Script& script, ResourceId name) {
    script.icons.push_back(Icon{std::move(name), picture(read_icon)});
}

void Parser::bitmap(Script& script, ResourceId name) {
    script.bitmaps.push_back(Bitmap{std::move(name), picture(bmp_to_packed_dib)});
}

namespace {

// The boundary where a CompileError becomes nullopt plus a message. Other exceptions pass through,
// and `error` must not be null, as it is written without a check.
std::optional<Script> run(Lexer& lexer, const std::vector<std::filesystem::path>& dirs, std::string* error) {
    try {
        Parser parser(lexer, dirs);
        return parser.parse();
    } catch (const CompileError& e) {
        *error = e.what();
        return std::nullopt;
    }
}

}  // namespace

std::optional<Script> parse_script_file(const std::filesystem::path& path,
                                        const std::vector<std::filesystem::path>& search_dirs, std::string* error) {
    // The script's own folder comes first, so a picture beside it wins over one of the same name
    // in `search_dirs`. For a bare file name the parent path is empty, and lookups then start from
    // the current directory.
    std::vector<std::filesystem::path> dirs{path.parent_path()};
    dirs.insert(dirs.end(), search_dirs.begin(), search_dirs.end());
    Lexer lexer(search_dirs);
    try {
        lexer.push_file(path);
    } catch (const CompileError& e) {
        *error = e.what();
        return std::nullopt;
    }
    return run(lexer, dirs, error);
}

std::optional<Script> parse_script_text(const std::string& name, const std::string& text,
                                        const std::vector<std::filesystem::path>& search_dirs, std::string* error) {
    // Text in memory has no folder of its own, so relative picture names are looked up in
    // `search_dirs` alone.
    Lexer lexer(search_dirs);
    lexer.push_text(name, text);
    return run(lexer, search_dirs, error);
}

}  // namespace rc
