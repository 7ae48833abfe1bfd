// The JPEG kinds of the corpus.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

#include "icc_profile.h"
#include "jpeg_trap.h"
#include "photo_corpus.h"
#include "tools.h"

namespace corpus {
namespace {

// Decodes an Adobe CMYK file to its stored samples and encodes them again as YCCK, which
// libjpeg writes but neither cjpeg nor ImageMagick can be asked for. Kept free of C++
// objects across setjmp; false when libjpeg failed.
bool encode_ycck(const Bytes& cmyk_jpeg, unsigned char** out, unsigned long* out_size) {
    // Zeroed so that the destroy calls in the error path also work on an object that was not
    // created yet.
    jpeg_decompress_struct in{};
    jpeg_compress_struct enc{};
    jpeg_trap::Trap trap{};
    unsigned char* samples = nullptr;
    // Both sides share one error handler, so a failure while reading or while writing lands at the
    // same setjmp.
    in.err = enc.err = jpeg_trap::arm(trap);
    // The first pass returns 0 and goes on. An error inside libjpeg comes back here with another
    // value.
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&in);
        jpeg_destroy_compress(&enc);
        std::free(samples);
        return false;
    }
    jpeg_create_decompress(&in);
    jpeg_create_compress(&enc);
    jpeg_mem_src(&in, cmyk_jpeg.data(), cmyk_jpeg.size());
    jpeg_read_header(&in, TRUE);
    // Asking for CMYK makes libjpeg hand over the four samples as stored, inverted or not, with no
    // conversion to RGB.
    in.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&in);
    const std::size_t stride = std::size_t{in.output_width} * 4;
    samples = static_cast<unsigned char*>(std::malloc(stride * in.output_height));
    while (in.output_scanline < in.output_height) {
        JSAMPROW row = samples + stride * in.output_scanline;
        jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);

    // libjpeg allocates the output buffer and stores it through `out`; the caller has to release
    // it with free.
    jpeg_mem_dest(&enc, out, out_size);
    enc.image_width = in.output_width;
    enc.image_height = in.output_height;
    enc.input_components = 4;
    enc.in_color_space = JCS_CMYK;
    // The defaults depend on in_color_space, which must be set by now. They choose plain CMYK for
    // the file, so the switch to YCCK has to come after them.
    jpeg_set_defaults(&enc);
    jpeg_set_colorspace(&enc, JCS_YCCK);  // with the Adobe marker that says so
    jpeg_set_quality(&enc, 90, TRUE);
    jpeg_start_compress(&enc, TRUE);
    while (enc.next_scanline < enc.image_height) {
        JSAMPROW row = samples + stride * enc.next_scanline;
        jpeg_write_scanlines(&enc, &row, 1);
    }
    jpeg_finish_compress(&enc);
    jpeg_destroy_compress(&enc);
    // The reader is destroyed only here because the writer's setup took its dimensions from it.
    jpeg_destroy_decompress(&in);
    std::free(samples);
    return true;
}

// Owns the C buffer around the call: the bytes are copied out and the buffer is freed before the
// exception is thrown, so neither outcome leaks it.
Bytes ycck_from_cmyk(const Bytes& cmyk_jpeg) {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = encode_ycck(cmyk_jpeg, &buffer, &size);
    Bytes out;
    if (ok) out.assign(buffer, buffer + size);
    std::free(buffer);
    if (!ok) throw std::runtime_error("libjpeg could not make the YCCK file");
    return out;
}

Bytes in_the_middle_of_scan(const Bytes& jpeg, std::size_t scan) {
    const std::vector<std::size_t> scans = scan_starts(jpeg);
    if (scan >= scans.size()) throw std::runtime_error("the file has fewer scans");
    // A scan is taken to reach to the next start of scan, or for the last one to the EOI, which
    // the file must still have. With scans starting at 600 and 1000, a cut in the first falls at
    // 800.
    const std::size_t end = scan + 1 < scans.size() ? scans[scan + 1] : jpeg.size() - 2;
    return cut(jpeg, (scans[scan] + end) / 2);
}

}  // namespace

// Makes small source pictures, then derives every kind from them with cjpeg, jpegtran or
// ImageMagick, or by editing bytes. The flags set on an entry steer the test: `outcome` names the
// expected error, `grey` brings in the 50 dB floor, and `djpeg_quantises` chooses how the
// references are made. An entry that sets nothing keeps the defaults of JpegKind.
std::vector<JpegKind> Corpus::jpeg_kinds() {
    // 160 x 120 pieces of four photographs: a ladybird's head, blue flowers, rain drops on
    // leaves, an orange flower, and storm clouds.
    const auto ladybird = crop("LadyBird.jpg", 160, 120, 1712, 736);
    const auto flowers = crop("LadyBird.jpg", 160, 120, 256, 384);
    const auto drops = crop("RainDrops.jpg", 160, 120, 560, 592);
    const auto flower = crop("FreshFlower.jpg", 160, 120, 800, 560);
    const auto storm = crop("Storm.jpg", 160, 120, 800, 480);

    std::vector<JpegKind> kinds;
    // The returned reference is good only until the next add, since push_back may move the
    // elements. Set the entry's flags in the same statement.
    const auto add = [&](const std::string& name, const std::filesystem::path& file) -> JpegKind& {
        kinds.push_back({name, file});
        return kinds.back();
    };
    const auto bytes_of = [](const std::filesystem::path& file) { return load(file); };

    // The factors given to -sample are those of luma, with chroma at 1x1: 2x2 halves chroma both
    // ways, 2x1 across only, 1x2 down only. This file is kept in a variable because many later
    // kinds are edits of it.
    const auto baseline = cjpeg(ladybird, {"-quality", "90", "-sample", "2x2"});
    add("baseline 4:2:0", baseline);
    add("baseline 4:2:2", cjpeg(flowers, {"-quality", "90", "-sample", "2x1"}));
    add("baseline 4:4:4", cjpeg(drops, {"-quality", "90", "-sample", "1x1"}));
    add("baseline 4:1:1", cjpeg(flower, {"-quality", "90", "-sample", "4x1"}));
    add("baseline 4:4:0", cjpeg(storm, {"-quality", "90", "-sample", "1x2"}));
    const auto progressive = cjpeg(ladybird, {"-quality", "90", "-progressive"});
    add("progressive 4:2:0", progressive);
    add("progressive 4:4:4", cjpeg(drops, {"-quality", "90", "-sample", "1x1", "-progressive"}));
    const auto arithmetic = cjpeg(flower, {"-quality", "90", "-arithmetic"});
    add("arithmetic", arithmetic);
    const auto arithmetic_progressive = cjpeg(flowers, {"-quality", "90", "-arithmetic", "-progressive"});
    add("arithmetic progressive", arithmetic_progressive);
    const auto restarts = cjpeg(drops, {"-quality", "90", "-restart", "1"});
    add("restart every MCU row", restarts);
    // The B counts MCUs; the bare number above counts rows of them.
    add("restart every 3 MCUs", cjpeg(flower, {"-quality", "90", "-restart", "3B"}));

    // Grey photos: one component, and three whose every pixel is grey.
    const auto drops_pixels = read_pnm(drops);
    if (!drops_pixels) throw std::runtime_error("no crop of the rain drops");
    const RgbImage grey_pixels = luma(*drops_pixels);
    const auto grey = cjpeg(drops, {"-quality", "90", "-grayscale"});
    add("grey, one component", grey).grey = true;
    add("grey, one component, low contrast", cjpeg(storm, {"-quality", "90", "-grayscale"})).grey = true;
    add("grey, one component, progressive", cjpeg(drops, {"-quality", "90", "-grayscale", "-progressive"})).grey = true;
    // Without -grayscale the file keeps three components, although its picture has no colour. The
    // decoder has to cope with grey content that the header does not announce.
    add("grey, three components (YCbCr)", cjpeg(grey_pixels, {"-quality", "90"})).grey = true;
    add("grey, three components (RGB)", cjpeg(grey_pixels, {"-quality", "90", "-rgb"})).grey = true;

    // Adobe's inverted CMYK, as ImageMagick writes it, and its YCCK form.
    const auto cmyk = magick({ladybird.string(), "-colorspace", "CMYK", "-quality", "90"}, "jpg");
    add("Adobe CMYK", cmyk).djpeg_quantises = false;
    add("Adobe YCCK", save("ycck.jpg", ycck_from_cmyk(bytes_of(cmyk)))).djpeg_quantises = false;
    add("Adobe CMYK, progressive", tool({ToolNames::kJpegtran, "-progressive", cmyk.string()}, "cmykp.jpg"))
        .djpeg_quantises = false;

    // Large metadata segments: Exif near its 64 KB limit, an ICC profile over two segments,
    // XMP and a comment.
    add("large Exif segment", save("exif.jpg", with_segment(bytes_of(baseline), 0xE1, exif_payload(1, 60000))));
    // 20000 points at 6 bytes each make about 120000 bytes. One segment holds at most 65533, so
    // the profile has to be split in two.
    const auto profile = save("profile.icc", rgb_icc_profile(20000));
    add("large ICC profile (2 segments)", cjpeg(ladybird, {"-quality", "90", "-icc", profile.string()}));
    add("large XMP segment", save("xmp.jpg", with_segment(bytes_of(baseline), 0xE1, xmp_payload(50000))));
    {
        // 60000 bytes still fit in a single comment segment. Every 64th byte is a line break.
        Bytes text(60000);
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<std::uint8_t>(i % 64 == 63 ? '\n' : 'a' + i % 26);
        const auto file = save("comment.txt", text);
        add("large comment", tool({ToolNames::kWrjpgcom, "-cfile", file.string(), baseline.string()}, "com.jpg"));
    }

    // Sizes at the edges.
    const auto photo = [](const char* name) { return (photo_folder() / name).string(); };
    // jpegtran moves a crop's corner back to an MCU boundary. These offsets are multiples of 16,
    // so they stay where they are with MCUs of up to 16 x 16.
    add("1 x 1", tool({ToolNames::kJpegtran, "-crop", "1x1+1792+800", photo("LadyBird.jpg")}, "1x1.jpg"));
    // The crop is one pixel wide and is stretched from 1280 to 5000 rows; the exclamation mark
    // lets the aspect ratio change. +repage drops the offset that the crop leaves behind.
    const auto column = magick({photo("Storm.jpg"), "-crop", "1x1280+1000+0", "+repage", "-resize", "1x5000!"}, "ppm");
    add("1 x 5000", cjpeg(column, {"-quality", "90"}));
    add("7 x 7", tool({ToolNames::kJpegtran, "-crop", "7x7+1808+816", photo("LadyBird.jpg")}, "7x7.jpg"));
    // Both sides end inside an 8 x 8 block (17 = 2 x 8 + 1, 13 = 8 + 5), so the padding at the
    // right and at the bottom must be cut off.
    add("17 x 13", tool({ToolNames::kJpegtran, "-crop", "17x13+1808+816", photo("LadyBird.jpg")}, "17x13.jpg"));

    // Files that do not end where they should.
    {
        // The junk follows the EOI, 1720 bytes of plain text with no FF among them, so nothing in
        // it can pass for a marker. The picture itself is complete.
        Bytes extra = bytes_of(baseline);
        const std::string junk = "trailing bytes a transfer tool left behind ";
        for (int i = 0; i < 40; ++i) extra.insert(extra.end(), junk.begin(), junk.end());
        add("trailing garbage", save("garbage.jpg", extra));
    }
    add("EOI missing, baseline", save("noeoi.jpg", without_eoi(bytes_of(baseline))));
    // In these files only the two bytes of the marker are gone and all scan data is present, so
    // they count as readable and are compared with djpeg's picture of the same file.
    add("EOI missing, progressive", save("noeoi.jpg", without_eoi(bytes_of(progressive))));
    add("EOI missing, arithmetic", save("noeoi.jpg", without_eoi(bytes_of(arithmetic))));
    add("EOI missing, arithmetic progressive", save("noeoi.jpg", without_eoi(bytes_of(arithmetic_progressive))));
    add("EOI missing, restarts", save("noeoi.jpg", without_eoi(bytes_of(restarts))));
    add("EOI missing, grey", save("noeoi.jpg", without_eoi(bytes_of(grey)))).grey = true;
    // Multiplying before dividing keeps the integer arithmetic close: 9999 bytes give 6999.
    const auto seventy = [&](const std::filesystem::path& file) {
        const Bytes b = bytes_of(file);
        return save("cut.jpg", cut(b, b.size() * 7 / 10));
    };
    add("truncated at 70 %, baseline", seventy(baseline)).outcome = Outcome::Truncated;
    add("truncated at 70 %, arithmetic", seventy(arithmetic)).outcome = Outcome::Truncated;
    add("truncated at 70 %, grey", seventy(grey)).outcome = Outcome::Truncated;
    add("truncated in the first progressive scan", save("cut.jpg", in_the_middle_of_scan(bytes_of(progressive), 0)))
        .outcome = Outcome::Truncated;
    {
        // In contrast to a cut in the first scan, these set no outcome: earlier scans already
        // cover the picture, so the decoder must deliver what djpeg makes of the same cut file.
        // With 10 scans the middle one has index 5 and the last index 9.
        const Bytes p = bytes_of(progressive);
        add("truncated in a middle progressive scan",
            save("cut.jpg", in_the_middle_of_scan(p, scan_starts(p).size() / 2)));
        add("truncated in the last progressive scan",
            save("cut.jpg", in_the_middle_of_scan(p, scan_starts(p).size() - 1)));
        const Bytes a = bytes_of(arithmetic_progressive);
        add("truncated in the last arithmetic progressive scan",
            save("cut.jpg", in_the_middle_of_scan(a, scan_starts(a).size() - 1)));
    }

    // The eight Exif orientations, on a picture that is wider than high.
    const Bytes wide = bytes_of(cjpeg(flowers, {"-quality", "90"}));
    // All eight share the same coded picture and differ only in the tag, so any difference between
    // their results comes from how the tag is treated.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        add("Exif orientation " + std::to_string(orientation),
            save("orient.jpg", with_segment(wide, 0xE1, exif_payload(orientation))))
            .orientation = orientation;
    }

    // Processes the decoder does not read.
    add("12-bit", save("12bit.jpg", with_frame(bytes_of(baseline), 0xC1, 12))).outcome = Outcome::Unsupported;
    // Only the header is changed; the data behind it is still 8-bit baseline. These files can
    // therefore show that the decoder refuses the process by its header, not how it would read
    // such data.
    add("lossless", save("lossless.jpg", with_frame(bytes_of(baseline), 0xC3, 8))).outcome = Outcome::Unsupported;
    return kinds;
}

// Enlarges a small crop instead of encoding 67 million real pixels. The progressive kinds take a
// second jpegtran run, which reorders the enlarged file into scans.
std::filesystem::path Corpus::big_jpeg(BigKind kind) {
    // jpegtran's crop grows the canvas to the requested size, the new area one flat grey.
    const auto piece = crop("RainDrops.jpg", 160, 120, 560, 592);
    const std::string canvas = "8192x8192+0+0";
    // Progressive with as few scans as can be (the DC values, then each component's AC):
    // libjpeg keeps every coefficient all the same, and reads the file soonest.
    const auto progressive = [&](const std::filesystem::path& big, int components) {
        std::string script;
        // Three components give "0,1,2: 0-0, 0, 0;" and then a line such as "0: 1-63, 0, 0;" for
        // each, four scans in all. Only DC scans may interleave components, so each component
        // needs an AC scan of its own.
        for (int c = 0; c < components; ++c) script += (c == 0 ? "" : ",") + std::to_string(c);
        script += ": 0-0, 0, 0;\n";
        for (int c = 0; c < components; ++c) script += std::to_string(c) + ": 1-63, 0, 0;\n";
        const auto scans = save("scans.txt", Bytes(script.begin(), script.end()));
        return tool({ToolNames::kJpegtran, "-scans", scans.string(), big.string()}, "bigp.jpg");
    };
    switch (kind) {
        case BigKind::Baseline420: {
            // No -sample here: cjpeg's default is 2x2, the 4:2:0 this kind is named for.
            const auto small = cjpeg(piece, {"-quality", "90"});
            return tool({ToolNames::kJpegtran, "-crop", canvas, small.string()}, "big.jpg");
        }
        case BigKind::Progressive444: {
            // Without subsampling all three components have full size. At two bytes a coefficient
            // that is 8192 x 8192 x 3 x 2 bytes, or 384 MiB, for libjpeg to hold.
            const auto small = cjpeg(piece, {"-quality", "90", "-sample", "1x1"});
            return progressive(tool({ToolNames::kJpegtran, "-crop", canvas, small.string()}, "big.jpg"), 3);
        }
        case BigKind::ProgressiveCmyk: {
            const auto small = magick({piece.string(), "-colorspace", "CMYK", "-quality", "90"}, "jpg");
            return progressive(tool({ToolNames::kJpegtran, "-crop", canvas, small.string()}, "big.jpg"), 4);
        }
    }
    // Reached only by a value outside the enumeration, as every case above returns.
    throw std::logic_error("unknown kind");
}

}  // namespace corpus
