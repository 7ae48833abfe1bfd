// DIALOG statements: the header options and the control statements, each resolved to its
// window class and full style as the dialog manager will create it.
#include <strings.h>

#include "parser.h"
#include "win16/styles.h"

namespace rc {

namespace {

// Both control_statement and generic_control put these bits in before the script's style is read,
// so a script can take them out again, as NOT WS_VISIBLE does for a control that starts hidden.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

// What a statement holds besides its id and position: TextAndRect has a leading text and needs
// width and height, RectOnly has no text, Icon leads with a name and may leave the size out.
enum class Shape { TextAndRect, RectOnly, Icon };

struct Statement {
    const char* keyword;
    const char* class_name;
    std::uint32_t style;  // before WS_CHILD | WS_VISIBLE and the statement's own style
    Shape shape;
};

// The styles each statement gives when the script adds none, as the Windows resource
// compiler gave them.
constexpr Statement kStatements[] = {
    {"LTEXT", "static", SS_LEFT | WS_GROUP, Shape::TextAndRect},
    {"RTEXT", "static", SS_RIGHT | WS_GROUP, Shape::TextAndRect},
    {"CTEXT", "static", SS_CENTER | WS_GROUP, Shape::TextAndRect},
    {"PUSHBUTTON", "button", BS_PUSHBUTTON | WS_TABSTOP, Shape::TextAndRect},
    {"DEFPUSHBUTTON", "button", BS_DEFPUSHBUTTON | WS_TABSTOP, Shape::TextAndRect},
    {"GROUPBOX", "button", BS_GROUPBOX, Shape::TextAndRect},
    {"CHECKBOX", "button", BS_CHECKBOX | WS_TABSTOP, Shape::TextAndRect},
    {"AUTOCHECKBOX", "button", BS_AUTOCHECKBOX | WS_TABSTOP, Shape::TextAndRect},
    {"RADIOBUTTON", "button", BS_RADIOBUTTON, Shape::TextAndRect},
    {"AUTORADIOBUTTON", "button", BS_AUTORADIOBUTTON, Shape::TextAndRect},
    {"EDITTEXT", "edit", ES_LEFT | WS_BORDER | WS_TABSTOP, Shape::RectOnly},
    {"LISTBOX", "listbox", LBS_NOTIFY | WS_BORDER, Shape::RectOnly},
    {"SCROLLBAR", "scrollbar", SBS_HORZ, Shape::RectOnly},
    {"ICON", "static", SS_ICON, Shape::Icon},
};

// The spellings generic_control settles on when a script writes one of these names in another
// letter case. No entry of kStatements makes a combobox, so a script gets one through CONTROL.
const char* const kPredefinedClasses[] = {"button", "static", "edit", "listbox", "scrollbar", "combobox"};

}  // namespace

// Reads the position and size, then options in whatever order they come, then the controls. The
// style is completed only after the option loop, because CAPTION and FONT add bits to it whether
// they stand before or after STYLE.
Dialog Parser::dialog(ResourceId name) {
    Dialog d;
    d.name = std::move(name);
    skip_load_options();
    d.x = short_value("x");
    expect_comma();
    d.y = short_value("y");
    expect_comma();
    d.cx = short_value("width");
    expect_comma();
    d.cy = short_value("height");

    // Kept apart from the value so that STYLE 0 counts as a style given and does not bring in the
    // default one.
    bool has_style = false;
    std::uint32_t style = 0;
    for (;;) {
        const Token& t = lexer_.peek();
        // The opening token is only peeked at, so it is still there for block_begin after the
        // loop.
        if (is_keyword(t, "BEGIN") || (t.kind == TokenKind::Punct && t.text == "{")) break;
        const Token option = lexer_.next();
        if (is_keyword(option, "STYLE")) {
            style = style_expression(0);
            has_style = true;
        } else if (is_keyword(option, "CAPTION")) {
            d.caption = string_value("CAPTION");
        } else if (is_keyword(option, "FONT")) {
            // A copy, taken before the expression is consumed, so that the error points at where
            // the size starts. The range check keeps the narrowing to 16 bits from changing the
            // number.
            const Token at = lexer_.peek();
            const long size = number_expression();
            if (size < 1 || size > 0xFFFF) fail(at, "font size out of range");
            d.font_size = static_cast<std::uint16_t>(size);
            expect_comma();
            d.font_name = string_value("FONT");
        } else if (is_keyword(option, "MENU")) {
            d.menu_name = resource_name().describe();
        } else if (is_keyword(option, "CLASS")) {
            d.class_name = string_value("CLASS");
        } else {
            fail(option, option.kind == TokenKind::End ? "unexpected end of file, expected BEGIN"
                                                       : "unknown dialog option '" + option.text + "'");
        }
    }
    d.style = has_style ? style : (WS_POPUP | WS_BORDER | WS_SYSMENU);
    // Added to an explicit STYLE as well as to the default. An empty CAPTION string adds nothing.
    if (!d.caption.empty()) d.style |= WS_CAPTION;
    if (d.font_name) d.style |= DS_SETFONT;

    block_begin("DIALOG");
    while (!at_block_end()) {
        const Token keyword = lexer_.next();
        d.controls.push_back(is_keyword(keyword, "CONTROL") ? generic_control() : control_statement(keyword));
    }
    return d;
}

// Looks the keyword up in kStatements, whose shape then decides which fields are read. The fields
// are taken strictly left to right, since each read consumes its tokens.
Control Parser::control_statement(const Token& keyword) {
    const Statement* statement = nullptr;
    for (const Statement& s : kStatements) {
        if (is_keyword(keyword, s.keyword)) statement = &s;
    }
    if (statement == nullptr) fail(keyword, "unknown control statement '" + keyword.text + "'");

    Control c;
    c.class_name = statement->class_name;
    if (statement->shape == Shape::Icon) {
        const Token t = lexer_.next();
        if (t.kind != TokenKind::String && t.kind != TokenKind::Identifier) fail(t, "expected the icon's name");
        c.text = t.text;
        expect_comma();
    } else if (statement->shape == Shape::TextAndRect) {
        c.text = string_value("the control's text");
        expect_comma();
    }
    c.id = short_value("control id");
    expect_comma();
    c.x = short_value("x");
    expect_comma();
    c.y = short_value("y");
    // The defaults are the base that the optional style works on. For EDITTEXT they make
    // 0x50810000, and a script's NOT WS_BORDER (0x00800000) leaves 0x50010000.
    std::uint32_t style = kChild | statement->style;
    // An icon sizes itself, so its width and height may be left out.
    if (statement->shape != Shape::Icon || accept_comma()) {
        // For an icon the condition above has already consumed this comma. Once it is there, both
        // width and height must follow, so an icon's style can be given only after its size.
        if (statement->shape != Shape::Icon) expect_comma();
        c.cx = short_value("width");
        expect_comma();
        c.cy = short_value("height");
    }
    if (accept_comma()) style = style_expression(style);
    c.style = style;
    return c;
}

// CONTROL names its class in the script and puts the style before the rectangle, the reverse of
// the other statements, so it cannot share their reading order.
Control Parser::generic_control() {
    Control c;
    c.text = string_value("the control's text");
    expect_comma();
    c.id = short_value("control id");
    expect_comma();
    const Token class_token = lexer_.next();
    if (class_token.kind != TokenKind::String && class_token.kind != TokenKind::Identifier) {
        fail(class_token, "expected the control's class");
    }
    c.class_name = class_token.text;
    // A known class takes the same lower-case spelling that kStatements uses, so "BUTTON" and
    // PUSHBUTTON both give "button". Another class name stays as written.
    for (const char* predefined : kPredefinedClasses) {
        if (strcasecmp(predefined, c.class_name.c_str()) == 0) c.class_name = predefined;
    }
    expect_comma();
    c.style = style_expression(kChild);
    expect_comma();
    c.x = short_value("x");
    expect_comma();
    c.y = short_value("y");
    expect_comma();
    c.cx = short_value("width");
    expect_comma();
    c.cy = short_value("height");
    return c;
}

}  // namespace rc
