// The picture shown in place of photos on a 16-colour display whose colours cannot be set:
// white text on black in a white frame, wrapped to fit.
#include <vector>

#include "pictures.h"
#include "text.h"

namespace artwork {

namespace {

constexpr int kWidth = 327;
constexpr int kHeight = 110;
constexpr int kMargin = 8;
constexpr Color kWhiteText{255, 255, 255};

const char* const kTitle = "WARNING!!";
const char* const kHeadline = "YOUR WINDOWS DRIVER IS NOT SET FOR 256-COLORS";
// The double blanks matter, because Font::wrap keeps them inside a line.
const char* const kBody =
    "Our software has detected that your Windows Driver is set for just 16-colors viewing.  Our software works best "
    "when viewed in 256-colors.  To change your Windows driver setting to 256-colors, please follow the instructions "
    "on the enclosed";
const char* const kClosing = "WINDOWS 256-Colors Sheet.";

// The font is only borrowed: the lines and the fonts they point to live within the same pass of
// the size loop.
struct Line {
    const Font* font;
    std::string text;
};

}  // namespace

std::optional<Canvas> make_warning_picture(const FontFiles& fonts, std::string* error) {
    const int text_width = kWidth - 2 * kMargin;
    // The largest body size at which all four texts fit inside the frame.
    for (int size = 11; size >= 7; --size) {
        // A Font has one fixed size, so each pass opens all three again. The title is 4 pixels
        // larger than the rest, from 15 down to 11.
        const auto title = Font::open(fonts.bold, size + 4, error);
        const auto headline = Font::open(fonts.bold, size, error);
        const auto body = Font::open(fonts.condensed, size, error);
        // A font that cannot be opened ends the search with the message from Font::open, and no
        // smaller size is tried.
        if (!title || !headline || !body) return std::nullopt;

        std::vector<Line> lines{{title.get(), kTitle}};
        for (const auto& text : headline->wrap(kHeadline, text_width)) lines.push_back({headline.get(), text});
        for (const auto& text : body->wrap(kBody, text_width)) lines.push_back({body.get(), text});
        // The closing text gets a line of its own, and like the title it is not wrapped, so the
        // width check below is what keeps it inside.
        lines.push_back({body.get(), kClosing});

        int height = 0;
        bool fits = true;
        for (const Line& line : lines) {
            height += line.font->line_height();
            // A wrapped line can fail this too, when a single word is wider than the 311 pixels
            // available.
            fits = fits && line.font->measure(line.text) <= text_width;
        }
        // The lines together may take 110 - 16 = 94 pixels; otherwise the next smaller size is
        // tried.
        if (!fits || height > kHeight - 2 * kMargin) continue;

        Canvas canvas(kWidth, kHeight, kBlack);
        canvas.frame_rect(3, 3, kWidth - 6, kHeight - 6, 1, kWhite);
        // The block is centred from top to bottom: a height of 90 starts at y = 10.
        int y = (kHeight - height) / 2;
        for (const Line& line : lines) {
            line.font->draw_centered(canvas, kWidth / 2, y, line.text, kWhiteText);
            y += line.font->line_height();
        }
        return canvas;
    }
    *error = "the warning texts do not fit the warning picture";
    return std::nullopt;
}

}  // namespace artwork
