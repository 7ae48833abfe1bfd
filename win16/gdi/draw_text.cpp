// DrawText: formatted text in a rectangle: alignment, line breaks and word wrap, '&'
// mnemonics underlined, and measuring with DT_CALCRECT.
#include <cstring>
#include <string>
#include <vector>

#include "gdi/font.h"
#include "gdi/mapping.h"
#include "gdi/paint.h"
#include "gdi/text.h"

using namespace win16::gdi;

namespace {

// A character after prefix handling, with its mnemonic mark kept beside it so that wrapping can
// move both together.
struct Marked {
    char c;
    bool underline;
};

// `underline` is an index into `text`, or -1 for none; `width` is the sum of the glyph advances.
struct Line {
    std::string text;
    int underline = -1;
    int width = 0;
};

constexpr int kTabWidth = 8 * SystemFont::kAverageWidth;

// '&x' underlines x and '&&' is one '&', unless prefixes are off.
std::vector<Marked> strip_prefixes(const char* text, int count, bool prefixes) {
    std::vector<Marked> out;
    for (int i = 0; i < count; ++i) {
        if (prefixes && text[i] == '&') {
            // A lone '&' at the very end has nothing to mark and is dropped.
            if (i + 1 >= count) break;
            ++i;
            // "&File" gives an underlined F, and "A&&B" gives "A&B" with no underline.
            out.push_back({text[i], text[i] != '&'});
        } else {
            out.push_back({text[i], false});
        }
    }
    return out;
}

// The cast keeps characters above 127 from becoming negative glyph indexes where char is signed.
int char_width(char c) { return system_font().glyph(static_cast<unsigned char>(c)).advance; }

Line make_line(const std::vector<Marked>& chars, std::size_t begin, std::size_t end, bool expand_tabs) {
    Line line;
    for (std::size_t i = begin; i < end; ++i) {
        if (chars[i].c == '\t' && expand_tabs) {
            // The next stop strictly after the current width: text ending exactly on a stop moves
            // a full tab on. Spaces fill the gap, so the width may pass the stop if it isn't a
            // multiple of a space's advance.
            const int next = (line.width / kTabWidth + 1) * kTabWidth;
            while (line.width < next) {
                line.text += ' ';
                line.width += char_width(' ');
            }
            continue;
        }
        // The first mark on a line wins. The index is taken from the built text, so spaces from
        // expanded tabs are counted.
        if (chars[i].underline && line.underline < 0) line.underline = static_cast<int>(line.text.size());
        line.text += chars[i].c;
        line.width += char_width(chars[i].c);
    }
    return line;
}

// Greedy wrap at spaces; a word wider than the rectangle gets a line of its own.
void wrap_paragraph(const std::vector<Marked>& chars, std::size_t begin, std::size_t end, int max_width,
                    bool expand_tabs, std::vector<Line>& lines) {
    std::size_t start = begin;
    while (true) {
        std::size_t fit_end = start;   // end of the last word that fits
        std::size_t next_start = end;  // where the next line would begin
        std::size_t i = start;
        int width = 0;
        while (i < end) {
            std::size_t word_end = i;
            int word_width = 0;
            while (word_end < end && chars[word_end].c != ' ') word_width += char_width(chars[word_end++].c);
            // The first word is accepted whatever its width, which guarantees progress. With a
            // limit of 50, a word of 30, a space of 5 and a word of 20 make 55, so the second word
            // starts the next line.
            if (fit_end != start && width + word_width > max_width) break;
            width += word_width;
            fit_end = word_end;
            i = word_end;
            while (i < end && chars[i].c == ' ') width += char_width(chars[i++].c);
            next_start = i;
        }
        // Everything was consumed, so this is the last line. An empty paragraph also comes this
        // way and yields one empty line.
        if (i >= end) fit_end = end;
        // Spaces where the line breaks are not drawn.
        std::size_t trimmed = fit_end;
        while (trimmed > start && chars[trimmed - 1].c == ' ') --trimmed;
        lines.push_back(make_line(chars, start, trimmed, expand_tabs));
        if (i >= end) return;
        start = next_start;
    }
}

std::vector<Line> lay_out(const char* text, int count, UINT format, int max_width) {
    const std::vector<Marked> chars = strip_prefixes(text, count, !(format & DT_NOPREFIX));
    const bool expand_tabs = (format & DT_EXPANDTABS) != 0;
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        std::vector<Marked> flat;
        for (const Marked& m : chars) {
            // Line breaks vanish without a space in their place: "a\r\nb" becomes "ab".
            if (m.c != '\r' && m.c != '\n') flat.push_back(m);
        }
        lines.push_back(make_line(flat, 0, flat.size(), expand_tabs));
        return lines;
    }
    std::size_t begin = 0;
    // Runs one step past the last character so that the text after the final newline is laid out
    // too. Hence "a\n" gives two lines and empty text gives one.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i < chars.size() && chars[i].c != '\n') continue;
        std::size_t end = i;
        // The carriage return of a CR LF pair belongs to the break, not to the line.
        if (end > begin && chars[end - 1].c == '\r') --end;
        if (format & DT_WORDBREAK) {
            wrap_paragraph(chars, begin, end, max_width, expand_tabs, lines);
        } else {
            lines.push_back(make_line(chars, begin, end, expand_tabs));
        }
        begin = i + 1;
    }
    return lines;
}

}  // namespace

int DrawText(HDC dc_handle, LPCSTR text, int count, RECT* rect, UINT format) {
    const Dc* dc = find_dc(dc_handle);
    if (!dc || !rect || !text) return 0;
    if (count < 0) count = static_cast<int>(std::strlen(text));
    const IRect box = device_rect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    const std::vector<Line> lines = lay_out(text, count, format, box.width());
    const int line_height = SystemFont::kHeight;
    const int total_height = line_height * static_cast<int>(lines.size());

    // Measuring returns before a canvas is sought, so it works on a DC that has nothing to draw
    // on. The width passed in still sets the limit for word wrap.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        rect->right = static_cast<std::int16_t>(rect->left + widest);
        rect->bottom = static_cast<std::int16_t>(rect->top + total_height);
        return total_height;
    }

    auto canvas = canvas_of(*dc);
    if (!canvas) return 0;
    if (!(format & DT_NOCLIP)) {
        // The box is in DC coordinates and the clip in pixel coordinates, so the canvas offset is
        // added before they are intersected.
        canvas->clip = intersect(canvas->clip, IRect{box.left + canvas->dx, box.top + canvas->dy,
                                                     box.right + canvas->dx, box.bottom + canvas->dy});
    }
    int y = box.top;
    // Vertical placement applies to single lines only, and DT_BOTTOM overrides DT_VCENTER when
    // both are set.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = box.top + (box.height() - line_height) / 2;
        if (format & DT_BOTTOM) y = box.bottom - line_height;
    }
    for (const Line& line : lines) {
        int x = box.left;
        if (format & DT_CENTER) x = box.left + (box.width() - line.width) / 2;
        if (format & DT_RIGHT) x = box.right - line.width;
        paint_text(*dc, *canvas, x, y, line.text.data(), static_cast<int>(line.text.size()), line.underline);
        y += line_height;
    }
    return total_height;
}
