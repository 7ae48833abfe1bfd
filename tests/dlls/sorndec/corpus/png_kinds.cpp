// The PNG kinds of the corpus: made by ImageMagick without any colour chunk, then given
// the gAMA, sRGB or iCCP chunk the kind asks for.
#include <algorithm>
#include <stdexcept>

#include "icc_profile.h"
#include "photo_corpus.h"
#include "png_edit.h"

namespace corpus {
namespace {

// One row of the table in png_kinds: the first fields say how ImageMagick is to make the file, and
// the depth, colour type, interlacing and chunk are what the finished file must show when it is
// read back.
struct PngRecipe {
    const char* name;
    const char* source;  // "rgb", "rgb16" (from a picture with real 16-bit samples) or "grey"
    std::vector<std::string> options;
    const char* format;  // ImageMagick's PNG flavour
    unsigned bit_depth;
    unsigned colour_type;
    bool interlaced;
    const char* chunk;  // "gAMA", "sRGB", "iCCP" or "" for none
};

bool has(const std::vector<std::string>& chunks, const std::string& type) {
    return std::find(chunks.begin(), chunks.end(), type) != chunks.end();
}

}  // namespace

// An empty name gives back the same path without a new file. Any name other than "gAMA" and "sRGB"
// ends in the iCCP branch, so a further chunk type in the table needs a branch of its own here.
std::filesystem::path Corpus::png_with_colour_chunk(const std::filesystem::path& png, const std::string& chunk) {
    const Bytes bytes = load(png);
    if (chunk.empty()) return png;
    if (chunk == "gAMA") return save("gama.png", with_png_chunk(bytes, "gAMA", gama_chunk_data(1 / 2.2)));
    if (chunk == "sRGB") return save("srgb.png", with_png_chunk(bytes, "sRGB", srgb_chunk_data()));
    return save("iccp.png", with_png_chunk(bytes, "iCCP", iccp_chunk_data(rgb_icc_profile())));
}

std::vector<PngKind> Corpus::png_kinds() {
    // The offsets are multiples of 16 (1712 = 107 x 16, 736 = 46 x 16), as crop() requires. The
    // three sources all end up 160 x 120, the size the alpha mask is drawn for.
    const auto rgb = crop("LadyBird.jpg", 160, 120, 1712, 736);
    // Halving a larger crop in ImageMagick's 16-bit arithmetic gives samples that are not
    // 8-bit values stretched, as a 16-bit camera or scanner file has.
    const auto large = crop("LadyBird.jpg", 320, 240, 1632, 672);
    const auto rgb16 = magick({large.string(), "-resize", "50%", "-depth", "16"}, "ppm");
    const auto grey = magick({crop("Storm.jpg", 160, 120, 800, 480).string(), "-colorspace", "Gray"}, "pgm");
    // An alpha mask: 20 transparent rows, 40 rows fading in, then opaque.
    const std::vector<std::string> mask = {
        "(",        "-size",   "160x20", "xc:black", "-size", "160x40",   "gradient:black-white", "-size",     "160x60",
        "xc:white", "-append", ")",      "-alpha",   "off",   "-compose", "CopyOpacity",          "-composite"};
    // The mask's rows add up to the height of the sources, 20 + 40 + 60 = 120. It goes before the
    // kind's own options and right after the source file, because the composite puts its
    // brightness into the alpha channel of the picture already read: black becomes transparent,
    // white opaque. `options` is a copy, so shared lists such as `sixteen` stay as they are.
    const auto with_mask = [&](std::vector<std::string> options) {
        options.insert(options.begin(), mask.begin(), mask.end());
        return options;
    };
    const std::vector<std::string> sixteen = {"-define", "png:bit-depth=16"};
    const std::vector<std::string> interlace = {"-interlace", "PNG"};
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    // The columns follow the fields of PngRecipe. The grey kinds use plain "PNG", which leaves the
    // colour type to ImageMagick, so for them the numbers given here are what settles the kind:
    // "8-bit grey and alpha" has to come back as depth 8 and type 4, or the loop below throws.
    const PngRecipe recipes[] = {
        {"8-bit RGB", "rgb", {}, "PNG24", 8, 2, false, ""},
        {"8-bit RGB, gAMA", "rgb", {}, "PNG24", 8, 2, false, "gAMA"},
        {"8-bit RGB, sRGB", "rgb", {}, "PNG24", 8, 2, false, "sRGB"},
        {"8-bit RGB, iCCP", "rgb", {}, "PNG24", 8, 2, false, "iCCP"},
        {"16-bit RGB", "rgb16", sixteen, "PNG48", 16, 2, false, ""},
        {"16-bit RGB, gAMA", "rgb16", sixteen, "PNG48", 16, 2, false, "gAMA"},
        {"16-bit RGB, sRGB", "rgb16", sixteen, "PNG48", 16, 2, false, "sRGB"},
        {"16-bit RGB, iCCP only", "rgb16", sixteen, "PNG48", 16, 2, false, "iCCP"},
        {"palette", "rgb", {"-colors", "200"}, "PNG8", 8, 3, false, ""},
        {"palette, gAMA", "rgb", {"-colors", "200"}, "PNG8", 8, 3, false, "gAMA"},
        {"8-bit grey", "grey", {}, "PNG", 8, 0, false, ""},
        {"16-bit grey", "rgb16", join({"-colorspace", "Gray"}, sixteen), "PNG", 16, 0, false, ""},
        {"8-bit RGBA", "rgb", with_mask({}), "PNG32", 8, 6, false, ""},
        {"16-bit RGBA", "rgb16", with_mask(sixteen), "PNG64", 16, 6, false, ""},
        {"16-bit RGBA, gAMA", "rgb16", with_mask(sixteen), "PNG64", 16, 6, false, "gAMA"},
        {"8-bit grey and alpha", "grey", with_mask({}), "PNG", 8, 4, false, ""},
        {"interlaced 8-bit RGB", "rgb", interlace, "PNG24", 8, 2, true, ""},
        {"interlaced 8-bit RGBA", "rgb", with_mask(interlace), "PNG32", 8, 6, true, ""},
        {"interlaced palette", "rgb", join({"-colors", "200"}, interlace), "PNG8", 8, 3, true, ""},
        {"interlaced 16-bit RGB", "rgb16", join(sixteen, interlace), "PNG48", 16, 2, true, ""},
        {"interlaced 16-bit RGB, gAMA", "rgb16", join(sixteen, interlace), "PNG48", 16, 2, true, "gAMA"},
        {"interlaced 16-bit RGBA", "rgb16", with_mask(join(sixteen, interlace)), "PNG64", 16, 6, true, ""},
        {"interlaced 16-bit grey", "rgb16", join({"-colorspace", "Gray"}, join(sixteen, interlace)), "PNG", 16, 0, true,
         ""},
    };

    std::vector<PngKind> kinds;
    for (const PngRecipe& r : recipes) {
        // A source name that is neither "rgb" nor "grey" selects the 16-bit picture.
        const std::string source = std::string(r.source) == "rgb"    ? rgb.string()
                                   : std::string(r.source) == "grey" ? grey.string()
                                                                     : rgb16.string();
        // ImageMagick works through its arguments in order, so the source has to come before the
        // options that act on it.
        std::vector<std::string> args = {source};
        args.insert(args.end(), r.options.begin(), r.options.end());
        // Otherwise ImageMagick may write colour chunks of its own, and a kind that asks for none
        // would fail the check below.
        args.insert(args.end(), {"-define", "png:exclude-chunk=all"});
        const auto plain = magick(args, r.format);
        const auto file = png_with_colour_chunk(plain, r.chunk);
        // The file must be the kind it is named for, whatever this ImageMagick's habits.
        const Bytes bytes = load(file);
        const PngHeader header = png_header(bytes);
        const std::vector<std::string> chunks = png_chunks(bytes);
        // Each line compares "is present" with "was asked for", so it fails for a missing chunk as
        // well as for an unwanted one. With "" all three must be absent; cHRM is refused for every
        // kind.
        const bool colour_chunks_as_asked = has(chunks, "gAMA") == (std::string(r.chunk) == "gAMA") &&
                                            has(chunks, "sRGB") == (std::string(r.chunk) == "sRGB") &&
                                            has(chunks, "iCCP") == (std::string(r.chunk) == "iCCP") &&
                                            !has(chunks, "cHRM");
        // One mismatch ends the whole list with an exception, so a kind is not silently dropped
        // from the corpus.
        if (header.bit_depth != r.bit_depth || header.colour_type != r.colour_type ||
            header.interlaced != r.interlaced || !colour_chunks_as_asked) {
            throw std::runtime_error(std::string("ImageMagick did not make the kind '") + r.name + "'");
        }
        kinds.push_back({r.name, file});
    }
    return kinds;
}

}  // namespace corpus
