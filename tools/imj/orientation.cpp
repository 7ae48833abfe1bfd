/*
 * Builds the upright picture by walking the output pixels and fetching the stored pixel each one
 * shows, so no output pixel is left unset.
 */
#include "orientation.h"

#include <algorithm>

namespace imj {

bool orientation_swaps_sides(int orientation) { return orientation >= 5 && orientation <= 8; }

Image apply_orientation(Image image, int orientation) {
    // Orientation 1 is already upright, and a value outside 1 to 8 is treated the same way.
    if (orientation <= 1 || orientation > 8) return image;
    const bool swap = orientation_swaps_sides(orientation);
    // A stored 4 x 3 picture comes out 3 x 4 for 5 to 8. Below, w and h stay the stored sides,
    // while x and y run over the output's.
    Image out{swap ? image.height : image.width, swap ? image.width : image.height, {}};
    out.rgb.resize(image.rgb.size());
    const int w = image.width;
    const int h = image.height;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Which stored pixel shows at (x, y) of the upright picture.
            int sx = x;
            int sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;  // mirrored
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;                      // upside down
                case 4: sy = h - 1 - y; break;  // mirrored upside down
                case 5:
                    sx = y;
                    sy = x;
                    break;  // transposed
                case 6:
                    // With w = 4 and h = 3, output (0, 0) takes stored (0, 2): the bottom left
                    // corner becomes the top left.
                    sx = y;
                    sy = h - 1 - x;
                    break;  // turned left: turn right
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;  // transversed
                case 8:
                    sx = w - 1 - y;
                    sy = x;
                    break;  // turned right: turn left
                default: break;
            }
            std::copy_n(image.at(sx, sy), 3, out.at(x, y));
        }
    }
    return out;
}

}  // namespace imj
