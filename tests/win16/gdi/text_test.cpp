/*
 * Checks text measuring and drawing by putting white text on a surface and scanning the result
 * pixel by pixel. The fixture selects the display and gives each test its own 200 by 64 surface; a
 * test then draws or measures and compares the bounding box of one exact colour with what
 * GetTextExtent reports. Horizontal positions are computed from the measured width instead of
 * being written as constants, so measuring and drawing are checked against each other.
 */
#include <cstring>

#include "gdi_fixture.h"

using namespace win16::gdi::testing;

namespace {

constexpr COLORREF kInk = RGB(255, 255, 255);
constexpr COLORREF kPaper = RGB(0, 0, 255);

// Bounds of the pixels of one colour. The starting edges are inverted so that the first match
// replaces all four; with no match left stays at 1048576 and right at -1, and count is 0.
struct Box {
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;  // excluded
    int bottom = -1;
    int count = 0;
};

// Matches the colour exactly, so a blended shade of the ink is not counted. A single match at (10,
// 5) gives left 10, top 5, right 11, bottom 6.
Box ink_box(HDC dc, int width, int height, COLORREF ink) {
    Box box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) != ink) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
            ++box.count;
        }
    }
    return box;
}

// The extent packs the width into the low word and the height into the high word.
int text_width(HDC dc, const char* text) {
    return LOWORD(GetTextExtent(dc, text, static_cast<int>(std::strlen(text))));
}

struct Text : ::testing::Test {
    void SetUp() override {
        use_display(320, 200, win16::display::Depth::TrueColor);
        target = std::make_unique<SurfaceDc>(200, 64);
        SetTextColor(target->dc(), kInk);
        SetBkColor(target->dc(), kPaper);
    }
    std::unique_ptr<SurfaceDc> target;
};

}  // namespace

TEST_F(Text, SystemFontMetrics) {
    const auto metrics = win16::gdi::system_font_metrics();
    EXPECT_EQ(metrics.average_width, 8);
    EXPECT_EQ(metrics.height, 16);
    EXPECT_EQ(HIWORD(GetTextExtent(target->dc(), "Ag", 2)), 16);
    // The letters of both cases average about the dialog base unit, the lower-case ones less.
    const int lower = text_width(target->dc(), "abcdefghijklmnopqrstuvwxyz");
    const int upper = text_width(target->dc(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // 52 letters at 7 to 9 pixels each allow a total from 364 to 468, around the average width of
    // 8.
    EXPECT_GE(lower + upper, 52 * 7);
    EXPECT_LE(lower + upper, 52 * 9);
    EXPECT_LT(lower, upper);
    // A proportional font.
    EXPECT_LT(text_width(target->dc(), "iiii"), text_width(target->dc(), "WWWW"));
    // An empty string has no width but still reports the height of a line.
    EXPECT_EQ(GetTextExtent(target->dc(), "", 0), MAKELONG(0, 16));
}

TEST_F(Text, TextOutInkStaysInTheCell) {
    SetBkMode(target->dc(), TRANSPARENT);
    ASSERT_TRUE(TextOut(target->dc(), 10, 5, "Hello", 5));
    const Box box = ink_box(target->dc(), 200, 64, kInk);
    // An empty box would pass all four edge checks below, so some ink has to be proved first.
    ASSERT_GT(box.count, 20);
    EXPECT_GE(box.left, 10);
    EXPECT_LE(box.right, 10 + text_width(target->dc(), "Hello"));
    EXPECT_GE(box.top, 5);
    EXPECT_LE(box.bottom, 5 + 16);
    // Monochrome rendering: every pixel is ink or untouched.
    EXPECT_EQ(ink_box(target->dc(), 200, 64, RGB(0, 0, 0)).count + box.count, 200 * 64);
    EXPECT_EQ(ink_box(target->dc(), 200, 64, kPaper).count, 0);

    SetBkMode(target->dc(), OPAQUE);
    TextOut(target->dc(), 10, 30, "Hi", 2);
    // Opaque mode fills the whole cell, so the paper gives exact edges where the ink gave only
    // bounds: 30 + 16 is 46.
    const Box paper = ink_box(target->dc(), 200, 64, kPaper);
    EXPECT_EQ(paper.left, 10);
    EXPECT_EQ(paper.top, 30);
    EXPECT_EQ(paper.bottom, 46);
    EXPECT_EQ(paper.right, 10 + text_width(target->dc(), "Hi"));
}

TEST_F(Text, DrawTextAlignsAndMeasures) {
    SetBkMode(target->dc(), TRANSPARENT);
    // DT_CALCRECT writes the measured size back, replacing both the 200 and the 0.
    RECT measure{0, 0, 200, 0};
    EXPECT_EQ(DrawText(target->dc(), "Blank now", -1, &measure, DT_SINGLELINE | DT_CALCRECT), 16);
    EXPECT_EQ(measure.right, text_width(target->dc(), "Blank now"));
    EXPECT_EQ(measure.bottom, 16);
    EXPECT_EQ(ink_box(target->dc(), 200, 64, kInk).count, 0);  // measuring draws nothing

    // Wrapped into a narrow box: one word a line.
    const int widest = std::max(
        {text_width(target->dc(), "alpha"), text_width(target->dc(), "beta"), text_width(target->dc(), "gamma")});
    // Four spare pixels fit any one of the words but not two on a line, so three lines of 16 make
    // 48. The cast is there because brace initialisation refuses to narrow a non-constant int.
    RECT narrow{0, 0, static_cast<std::int16_t>(widest + 4), 0};
    EXPECT_EQ(DrawText(target->dc(), "alpha beta gamma", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 48);
    EXPECT_EQ(narrow.right, widest);
    RECT two_lines{0, 0, 200, 0};
    // The CR LF pair counts as one break: two lines, not three.
    EXPECT_EQ(DrawText(target->dc(), "one\r\ntwo", -1, &two_lines, DT_CALCRECT), 32);

    RECT box{20, 10, 180, 50};
    DrawText(target->dc(), "Mid", -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    Box ink = ink_box(target->dc(), 200, 64, kInk);
    const int width = text_width(target->dc(), "Mid");
    // The box is 160 by 40. A text 30 wide would start at 20 + 65 = 85, and its 16-pixel line
    // would run from 22 to 38.
    const int x = 20 + (160 - width) / 2;
    EXPECT_GE(ink.left, x);
    EXPECT_LE(ink.right, x + width);
    EXPECT_GE(ink.top, 10 + (40 - 16) / 2);
    EXPECT_LE(ink.bottom, 10 + (40 - 16) / 2 + 16);

    // A surface of its own, so that the centred text above cannot widen the box.
    SurfaceDc right_target(200, 20);
    SetTextColor(right_target.dc(), kInk);
    SetBkMode(right_target.dc(), TRANSPARENT);
    RECT right_box{0, 0, 150, 20};
    DrawText(right_target.dc(), "End", -1, &right_box, DT_SINGLELINE | DT_RIGHT);
    ink = ink_box(right_target.dc(), 200, 20, kInk);
    EXPECT_LE(ink.right, 150);
    EXPECT_GE(ink.left, 150 - text_width(right_target.dc(), "End"));
}

TEST_F(Text, MnemonicsAndClipping) {
    SetBkMode(target->dc(), TRANSPARENT);
    RECT box{0, 0, 200, 16};
    DrawText(target->dc(), "&File", -1, &box, DT_SINGLELINE);
    // The underline runs one pixel below the baseline, under the F only.
    const int f = text_width(target->dc(), "F");
    for (int x = 0; x < f; ++x) EXPECT_EQ(GetPixel(target->dc(), x, 14), kInk) << x;
    int beyond = 0;
    // Row 14 can be tested this way because no letter of "File" descends below the baseline.
    for (int x = f; x < 60; ++x) beyond += GetPixel(target->dc(), x, 14) == kInk;
    EXPECT_EQ(beyond, 0);

    RECT calc{0, 0, 200, 0};
    DrawText(target->dc(), "&File", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    RECT raw{0, 0, 200, 0};
    // With DT_NOPREFIX the ampersand is an ordinary character and adds its width; without it a
    // single one is left out and a doubled one counts once.
    DrawText(target->dc(), "&File", -1, &raw, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(calc.right, text_width(target->dc(), "File"));
    EXPECT_EQ(raw.right, text_width(target->dc(), "&File"));
    RECT amp{0, 0, 200, 0};
    DrawText(target->dc(), "A&&B", -1, &amp, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(amp.right, text_width(target->dc(), "A&B"));

    // Text does not leave its rectangle.
    SurfaceDc clipped(100, 40);
    SetTextColor(clipped.dc(), kInk);
    SetBkColor(clipped.dc(), kPaper);
    SetBkMode(clipped.dc(), OPAQUE);
    // Only 10 high for a 16-pixel line, so the text has to be cut at the bottom as well as at the
    // right.
    RECT small{10, 10, 30, 20};
    DrawText(clipped.dc(), "Wide text", -1, &small, DT_SINGLELINE);
    const Box ink = ink_box(clipped.dc(), 100, 40, kInk);
    const Box paper = ink_box(clipped.dc(), 100, 40, kPaper);
    EXPECT_GT(ink.count, 0);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 30);
    EXPECT_LE(ink.bottom, 20);
    EXPECT_EQ(paper.left, 10);
    EXPECT_EQ(paper.top, 10);
    EXPECT_EQ(paper.right, 30);
    EXPECT_EQ(paper.bottom, 20);
    // Both counts cover the whole 100 by 40 surface, so a sum of 200 means the rectangle is filled
    // completely and neither colour spills outside it.
    EXPECT_EQ(paper.count + ink.count, 20 * 10);
}
