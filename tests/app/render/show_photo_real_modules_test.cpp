// A photo on the screen through the real decoder and transition library, loaded from the
// program's lib/ folder as the program loads them.
#include <windows.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "presentation_fixture.h"
#include "render/presentation.h"
#include "shell/app_state.h"
#include "test_photos.h"

namespace render_test {
namespace {

class RealModulesTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        win16::unregister_module("SORNDEC");
        win16::unregister_module("DRAVELT");
    }

    // The build's first sample photo; a synthetic one where the build made none.
    std::vector<std::uint8_t> place_photo() const {
        std::vector<std::uint8_t> bytes;
        const std::filesystem::path sample = std::filesystem::path(VMR_PHOTOS_DIR) / "VMR001.IMJ";
        if (std::ifstream in{sample, std::ios::binary}) {
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        } else {
            bytes = sorndec_test::encode_jpeg(sorndec_test::synthetic_photo(400, 300));
        }
        std::ofstream(program / "VMR001.IMJ", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }
};

TEST_F(RealModulesTest, APhotoAppearsCentredOnTheFullScreenWindow) {
    constexpr int kWidth = 1920;
    constexpr int kHeight = 1200;
    start({kWidth, kHeight, win16::display::Depth::TrueColor});
    const sorndec_test::RgbImage reference = sorndec_test::decode_reference(place_photo());
    ASSERT_LT(reference.width, kWidth);
    ASSERT_LT(reference.height, kHeight);
    const Counts before = counts_now();

    EXPECT_EQ(show_photo("C:\\VMR\\VMR001.IMJ"), 1);
    EXPECT_EQ(counts_now(), before);

    const int x0 = (kWidth - 1 - reference.width) / 2;
    const int y0 = (kHeight - 1 - reference.height) / 2;
    HDC dc = GetDC(app.hwnd_full);
    // The screen around the photo is black, right up to its edges.
    for (POINT p :
         {POINT{0, 0}, POINT{kWidth - 1, kHeight - 1}, POINT{static_cast<std::int16_t>(x0 - 1), 600},
          POINT{static_cast<std::int16_t>(x0 + reference.width), 600}, POINT{960, static_cast<std::int16_t>(y0 - 1)},
          POINT{960, static_cast<std::int16_t>(y0 + reference.height)}}) {
        EXPECT_EQ(GetPixel(dc, p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    }
    // Inside, the photo as libjpeg decodes it (every other pixel each way).
    double squared = 0;
    std::size_t samples = 0;
    for (int y = 0; y < reference.height; y += 2) {
        for (int x = 0; x < reference.width; x += 2) {
            const COLORREF c = GetPixel(dc, x0 + x, y0 + y);
            const std::uint8_t* r = &reference.pixels[(static_cast<std::size_t>(y) * reference.width + x) * 3];
            for (int d : {GetRValue(c) - r[0], GetGValue(c) - r[1], GetBValue(c) - r[2]}) squared += d * d;
            samples += 3;
        }
    }
    ReleaseDC(app.hwnd_full, dc);
    const double psnr = 10 * std::log10(255.0 * 255.0 / std::max(squared / samples, 1e-9));
    EXPECT_GT(psnr, 40) << reference.width << " x " << reference.height << " at " << x0 << "," << y0;
}

}  // namespace
}  // namespace render_test
