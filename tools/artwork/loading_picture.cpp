// The picture shown while the first photo of a blanking period is expanded.
#include "pictures.h"
#include "text.h"

namespace artwork {

namespace {

constexpr int kWidth = 226;
constexpr int kHeight = 154;
constexpr Color kWhiteText{255, 255, 255};
constexpr Color kGrayText{192, 192, 192};
constexpr Color kYellowText{255, 255, 0};

}  // namespace

std::optional<Canvas> make_loading_picture(const FontFiles& fonts, std::string* error) {
    const auto title = Font::open(fonts.bold, 21, error);
    const auto subtitle = Font::open(fonts.regular, 11, error);
    const auto loading = Font::open(fonts.bold, 13, error);
    const auto notice = Font::open(fonts.regular, 10, error);
    // Font::open has already put its message in *error. All four are tried first, so if several
    // fail the last message remains.
    if (!title || !subtitle || !loading || !notice) return std::nullopt;

    Canvas canvas(kWidth, kHeight, kDarkBlue);
    canvas.frame_rect(3, 3, kWidth - 6, kHeight - 6, 2, kWhite);

    draw_framed_landscape(canvas, 14, 14, 74, 58);
    // The landscape ends at x = 88, so the text column runs from 96 to 216 with its centre at 156.
    // The title may be at most 120 pixels wide.
    const int text_left = 96;
    const int text_right = kWidth - 10;
    const int text_center = (text_left + text_right) / 2;
    if (title->measure("Vistamere") > text_right - text_left) {
        *error = "the title does not fit the loading picture";
        return std::nullopt;
    }
    title->draw_centered(canvas, text_center, 20, "Vistamere", kWhiteText);
    // The subtitle follows the real line height of the title, so another bold font moves it down
    // or up.
    subtitle->draw_centered(canvas, text_center, 20 + title->line_height() + 2, "photo screen saver", kYellowText);

    canvas.fill_rect(14, 84, kWidth - 28, 1, kYellow);
    loading->draw_centered(canvas, kWidth / 2, 92, "Loading Screen Saver...", kWhiteText);

    const char* const notices[] = {"\xA9 2026 the Vistamere developers", "Free software under the MIT licence"};
    int y = 118;
    for (const char* line : notices) {
        // With 8 pixels kept free on each side, a notice may take up to 210.
        if (notice->measure(line) > kWidth - 16) {
            *error = std::string("notice does not fit the loading picture: ") + line;
            return std::nullopt;
        }
        notice->draw_centered(canvas, kWidth / 2, y, line, kGrayText);
        y += notice->line_height();
    }
    return canvas;
}

}  // namespace artwork
