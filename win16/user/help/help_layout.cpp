/*
 * Turns a topic into positioned pieces of text, in pixels from the topic's own top-left corner.
 * Each paragraph is split into words that remember their link and whether a space came before
 * them, and the words are then placed one by one, moving to a new line when the next would cross
 * the right edge. Words of a link also leave rectangles in that link's entry, and both sides share
 * one index, so drawing and hit-testing agree.
 */
#include "user/help/help_layout.h"

#include <algorithm>

namespace win16::help {

namespace {

constexpr int kMargin = 8;
constexpr int kBulletIndent = 16;
constexpr int kParagraphGap = 6;
constexpr char kBullet = static_cast<char>(0x95);  // the bullet of the Windows character set

struct Word {
    std::string text;
    int link = -1;
    bool space_before = false;
};

int width_of(HDC dc, const std::string& text) {
    return text.empty() ? 0 : LOWORD(GetTextExtent(dc, text.c_str(), static_cast<int>(text.size())));
}

std::vector<Word> words_of(const Paragraph& paragraph, std::vector<PlacedLink>& links) {
    std::vector<Word> words;
    bool pending_space = false;
    std::string current;
    int link = -1;
    // The pending space survives an empty flush, so it carries over from one span to the next:
    // "see " followed by a link keeps its gap, while a full stop right after the link gets none.
    // The first word of a paragraph never has one.
    auto flush = [&]() {
        if (current.empty()) return;
        words.push_back(Word{current, link, pending_space && !words.empty()});
        current.clear();
        pending_space = false;
    };
    for (const Span& span : paragraph.spans) {
        link = -1;
        if (span.kind == SpanKind::Link) {
            link = static_cast<int>(links.size());
            links.push_back(PlacedLink{span.target, {}});
        }
        for (char ch : span.text) {
            if (ch == ' ') {
                flush();
                pending_space = true;
            } else {
                current += ch;
            }
        }
        flush();
    }
    return words;
}

}  // namespace

Layout lay_out(HDC dc, const Topic& topic, int width) {
    Layout layout;
    const int line_h = std::max(1, static_cast<int>(HIWORD(GetTextExtent(dc, "Ay", 2))));
    const int space_w = width_of(dc, " ");
    int y = kMargin;

    layout.pieces.push_back(PlacedText{kMargin, y, topic.title, -1});
    y += line_h + kParagraphGap * 2;

    for (const Paragraph& paragraph : topic.paragraphs) {
        int left = kMargin;
        if (paragraph.kind == ParagraphKind::Bullet) {
            layout.pieces.push_back(PlacedText{kMargin, y, std::string(1, kBullet), -1});
            left += kBulletIndent;
        }
        // At least one pixel of line remains, however narrow the window.
        const int right = std::max(left + 1, width - kMargin);
        int x = left;
        bool line_empty = true;
        for (const Word& word : words_of(paragraph, layout.links)) {
            const int w = width_of(dc, word.text);
            const int gap = (!line_empty && word.space_before) ? space_w : 0;
            // Only a line that already holds something is broken, so a word wider than the line is
            // placed anyway and runs past the edge.
            if (!line_empty && x + gap + w > right) {
                y += line_h;
                x = left;
                line_empty = true;
            }
            const int at = x + (line_empty ? 0 : gap);
            // A space inside a link belongs to the link's underline.
            std::string text = word.text;
            int piece_x = at;
            // In a link reading "Scroll bar" the second piece becomes " bar" and starts where
            // "Scroll" ended, so the underline and the clickable box have no hole. The last piece
            // is on this same line, because the line is not empty.
            if (!line_empty && gap && word.link >= 0 && !layout.pieces.empty() &&
                layout.pieces.back().link == word.link) {
                text = " " + text;
                piece_x = x;
            }
            layout.pieces.push_back(PlacedText{piece_x, y, text, word.link});
            if (word.link >= 0) {
                const RECT box{static_cast<std::int16_t>(piece_x), static_cast<std::int16_t>(y),
                               static_cast<std::int16_t>(at + w), static_cast<std::int16_t>(y + line_h)};
                layout.links[static_cast<std::size_t>(word.link)].boxes.push_back(box);
            }
            x = at + w;
            line_empty = false;
        }
        // Here y is still the top of the last line, so a paragraph without words takes up one
        // blank line.
        y += line_h + kParagraphGap;
    }
    layout.height = y + kMargin;
    return layout;
}

}  // namespace win16::help
