#include "jpeg_reader.h"

#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "exif_orientation.h"
#include "input_limits.h"
#include "jpeg_memory_source.h"
#include "jpeg_trap.h"
#include "orientation.h"

namespace imj {
namespace {

// Everything libjpeg's callbacks need; the error trap comes first, so that cinfo->err
// leads back to the whole record.
struct Trap {
    jpeg_trap::Trap base;
    jpeg_progress_mgr progress;
    jpeg_source_mgr source;
    bool force;
    bool header_read;      // before it, running out of data leaves nothing to show
    bool ran_out;          // the file ended before its end marker
    bool rows_lost;        // ... and rows of the picture have nothing (libjpeg fills them grey)
    bool refinement_cut;   // ... in a scan that only refines what every row already has
    unsigned first_scans;  // bit per component: the first scan of its coefficients began
    int counted_scan;      // the last scan whose blocks are in `work`
    std::uint64_t work;    // blocks decoded so far and still to come, as kMaxBlockWork counts them
};

Trap& trap_of(j_common_ptr cinfo) { return *reinterpret_cast<Trap*>(cinfo->err); }
Trap& trap_of(j_decompress_ptr cinfo) { return trap_of(reinterpret_cast<j_common_ptr>(cinfo)); }

[[noreturn]] void fail(j_common_ptr cinfo, const char* message) {
    Trap& trap = trap_of(cinfo);
    std::snprintf(trap.base.message, sizeof trap.base.message, "%s", message);
    std::longjmp(trap.base.jump, 1);
}

[[noreturn]] void fail(j_decompress_ptr cinfo, const char* message) {
    fail(reinterpret_cast<j_common_ptr>(cinfo), message);
}

[[noreturn]] void on_error(j_common_ptr cinfo) {
    switch (cinfo->err->msg_code) {
        case JERR_NO_BACKING_STORE: fail(cinfo, "it needs more than 448 MiB to decode");
        case JERR_OUT_OF_MEMORY: fail(cinfo, "not enough memory to read it");
        default: break;
    }
    jpeg_trap::keep_message_and_leave(cinfo);
}

const char* const kRowsLost = "its data runs out before its last row (--force keeps it, the rest grey)";

void lose_rows(j_decompress_ptr cinfo) {
    Trap& trap = trap_of(cinfo);
    trap.rows_lost = true;
    if (!trap.force) fail(cinfo, kRowsLost);
}

// The scan in hand brings the first bits of its components' coefficients: a sequential
// scan, or a progressive one with DC values. Every later scan only refines.
bool first_coefficient_scan(j_decompress_ptr cinfo) { return cinfo->Ss == 0 && cinfo->Ah == 0; }

// Counts the blocks of each new scan against the budget as the scan begins, before any of
// its rows is decoded.
void count_scan(j_decompress_ptr cinfo) {
    Trap& trap = trap_of(cinfo);
    if (cinfo->input_scan_number == trap.counted_scan) return;
    trap.counted_scan = cinfo->input_scan_number;
    if (cinfo->input_scan_number > kMaxScans) fail(cinfo, "it has more than 1,000 scans");
    for (int i = 0; i < cinfo->comps_in_scan; ++i) {
        const jpeg_component_info* c = cinfo->cur_comp_info[i];
        trap.work += std::uint64_t{c->width_in_blocks} * c->height_in_blocks;
        if (first_coefficient_scan(cinfo)) trap.first_scans |= 1u << c->component_index;
    }
    if (trap.work > kMaxBlockWork) fail(cinfo, "it takes too much work to decode (too many pixels or scans)");
}

void on_progress(j_common_ptr cinfo) { count_scan(reinterpret_cast<j_decompress_ptr>(cinfo)); }

void on_message(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    cinfo->err->num_warnings++;
    Trap& trap = trap_of(cinfo);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    // The Huffman decoder reads ahead, and warns only when it needs bits that are not there.
    if (cinfo->err->msg_code != JWRN_HIT_MARKER || !trap.ran_out) return;
    if (first_coefficient_scan(decompress)) {
        lose_rows(decompress);
    } else {
        trap.refinement_cut = true;
    }
}

// The data runs out before the end marker: libjpeg is given a made-up one.
void on_data_run_out(j_decompress_ptr cinfo) {
    Trap& trap = trap_of(cinfo);
    trap.ran_out = true;
    if (!trap.header_read) fail(cinfo, "it ends before its picture begins");
    // The arithmetic decoder reads a byte or two ahead and says nothing when it finds no
    // more: run out before the last row of a first scan, the rest of that scan is lost.
    if (cinfo->arith_code && first_coefficient_scan(cinfo) && cinfo->input_iMCU_row + 1 < cinfo->total_iMCU_rows) {
        lose_rows(cinfo);
    }
}

int orientation_of(jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            return exif_orientation(m->data + 6, m->data_length - 6);
        }
    }
    return 1;
}

// Adobe's CMYK holds inverted inks: each channel times K is the light left, as viewers
// show it.
void cmyk_to_rgb(const std::uint8_t* cmyk, std::size_t width, std::uint8_t* rgb) {
    for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        for (int c = 0; c < 3; ++c) {
            const unsigned v = unsigned{cmyk[c]} * cmyk[3] + 128;
            rgb[c] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);  // cmyk[c] * k / 255, rounded
        }
    }
}

// The largest DCT reduction that still leaves at least the size to fit.
void choose_scale(jpeg_decompress_struct& cinfo, const ReadOptions& options, int orientation) {
    const bool swap = orientation_swaps_sides(orientation);
    const long need_w = swap ? options.fit_height : options.fit_width;
    const long need_h = swap ? options.fit_width : options.fit_height;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    for (unsigned denom = 8; denom > 1; denom /= 2) {
        if (static_cast<long>(cinfo.image_width / denom) >= need_w &&
            static_cast<long>(cinfo.image_height / denom) >= need_h) {
            cinfo.scale_denom = denom;
            break;
        }
    }
}

std::uint64_t all_blocks(const jpeg_decompress_struct& cinfo) {
    std::uint64_t blocks = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        blocks += std::uint64_t{cinfo.comp_info[i].width_in_blocks} * cinfo.comp_info[i].height_in_blocks;
    }
    return blocks;
}

bool allocate(std::vector<std::uint8_t>& buffer, std::size_t size) {
    try {
        buffer.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Kept free of C++ objects with destructors between setjmp and the libjpeg calls; the
// buffers belong to the caller.
bool decode(const std::vector<std::uint8_t>& bytes, const ReadOptions& options, Photo& photo,
            std::vector<std::uint8_t>& cmyk_row, Trap& trap) {
    jpeg_decompress_struct cinfo{};
    cinfo.err = jpeg_trap::arm(trap.base);
    trap.base.errors.error_exit = on_error;
    trap.base.errors.emit_message = on_message;
    trap.progress.progress_monitor = on_progress;
    jpeg_source::read_from_memory<on_data_run_out>(trap.source, bytes.data(), bytes.size());
    if (setjmp(trap.base.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.src = &trap.source;
    cinfo.progress = &trap.progress;
    cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    trap.header_read = true;
    count_scan(&cinfo);
    photo.orientation = orientation_of(cinfo);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;  // libjpeg turns YCCK into CMYK
    choose_scale(cinfo, options, photo.orientation);
    jpeg_calc_output_dimensions(&cinfo);
    if (std::uint64_t{cinfo.output_width} * cinfo.output_height > kMaxPixels) {
        std::snprintf(trap.base.message, sizeof trap.base.message, "it is too large: %u x %u pixels", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // A file of several scans is decoded into coefficients first, then once more into rows.
    if (jpeg_has_multiple_scans(&cinfo)) trap.work += all_blocks(cinfo);
    if (trap.work > kMaxBlockWork) fail(&cinfo, "it takes too much work to decode (too many pixels or scans)");
    jpeg_start_decompress(&cinfo);
    // A file that ran out before some component's first scan began has nothing of it.
    if (trap.ran_out && trap.first_scans != (1u << cinfo.num_components) - 1) lose_rows(&cinfo);
    const std::size_t width = cinfo.output_width;
    if (!allocate(photo.image.rgb, width * cinfo.output_height * 3) || (cmyk && !allocate(cmyk_row, width * 4))) {
        fail(&cinfo, "not enough memory to read it");
    }
    photo.image.width = static_cast<int>(cinfo.output_width);
    photo.image.height = static_cast<int>(cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* out = photo.image.rgb.data() + std::size_t{cinfo.output_scanline} * width * 3;
        JSAMPROW row = cmyk ? cmyk_row.data() : out;
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) cmyk_to_rgb(cmyk_row.data(), width, out);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

bool decode_jpeg(const std::vector<std::uint8_t>& bytes, const ReadOptions& options, Photo& photo, std::string& error) {
    std::vector<std::uint8_t> cmyk_row;
    Trap trap{};
    trap.force = options.force;
    trap.counted_scan = -1;
    if (!decode(bytes, options, photo, cmyk_row, trap)) {
        error = trap.base.message;
        photo.image = {};
        return false;
    }
    if (trap.rows_lost) {
        photo.warning = "its data runs out before its last row: kept as --force asks, the rest grey";
    } else if (trap.refinement_cut) {
        photo.warning = "it ends in a late progressive scan: every row is there, some less sharp";
    } else if (trap.ran_out) {
        photo.warning = "it lacks its end marker: every row is there";
    }
    return true;
}

}  // namespace imj
