/*
 * Cuts a band of full-width rows out of a JPEG without decoding it to pixels: the quantised DCT
 * blocks are copied from one libjpeg object to another and only their entropy coding is done anew.
 * The order of calls is libjpeg's: the target's arrays are requested before
 * jpeg_write_coefficients, which allocates them, and filled before jpeg_finish_compress, which
 * encodes them. An empty result means the band was refused; an error inside libjpeg ends the
 * process, as its standard error manager does.
 */
#include "lossless_crop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

// Blocks needed to cover `pixels` in one component, rounded up. With sampling 1 of 2, 1920 pixels
// give (1920 + 15) / 16 = 120; with 2 of 2, 1080 give (2160 + 15) / 16 = 135, which round_up then
// makes 136 to fill whole MCUs.
JDIMENSION blocks(JDIMENSION pixels, int samples, int max_samples) {
    const long per_block = static_cast<long>(max_samples) * DCTSIZE;
    return static_cast<JDIMENSION>((static_cast<long>(pixels) * samples + per_block - 1) / per_block);
}

JDIMENSION round_up(JDIMENSION v, int m) { return (v + m - 1) / m * m; }

}  // namespace

std::vector<std::uint8_t> crop_rows_losslessly(const std::vector<std::uint8_t>& jpeg, unsigned top, unsigned height) {
    jpeg_decompress_struct source{};
    jpeg_compress_struct target{};
    jpeg_error_mgr source_errors{};
    jpeg_error_mgr target_errors{};
    source.err = jpeg_std_error(&source_errors);
    target.err = jpeg_std_error(&target_errors);
    jpeg_create_decompress(&source);
    jpeg_create_compress(&target);
    jpeg_mem_src(&source, jpeg.data(), jpeg.size());
    jpeg_read_header(&source, TRUE);
    const unsigned imcu_rows = static_cast<unsigned>(source.max_v_samp_factor) * DCTSIZE;
    std::vector<std::uint8_t> out;
    // The band must start on an MCU row, 16 pixels for 4:2:0, because a chroma block cannot be
    // split. Its height is free.
    if (top % imcu_rows != 0 || top + height > source.image_height) {
        jpeg_destroy_compress(&target);
        jpeg_destroy_decompress(&source);
        return out;
    }
    jvirt_barray_ptr* source_coefficients = jpeg_read_coefficients(&source);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_copy_critical_parameters(&source, &target);
    // Set after the copy of the parameters, which would overwrite both this and optimize_coding.
    target.image_height = height;
    target.optimize_coding = TRUE;
    jpeg_mem_dest(&target, &buffer, &size);
    jvirt_barray_ptr target_coefficients[MAX_COMPONENTS];
    for (int c = 0; c < source.num_components; ++c) {
        const jpeg_component_info& info = source.comp_info[c];
        // Not zeroed in advance, since the loop below fills each row at its full width.
        target_coefficients[c] = (*target.mem->request_virt_barray)(
            reinterpret_cast<j_common_ptr>(&target), JPOOL_IMAGE, FALSE,
            round_up(blocks(source.image_width, info.h_samp_factor, source.max_h_samp_factor), info.h_samp_factor),
            round_up(blocks(height, info.v_samp_factor, source.max_v_samp_factor), info.v_samp_factor),
            static_cast<JDIMENSION>(info.v_samp_factor));
    }
    jpeg_write_coefficients(&target, target_coefficients);
    for (int c = 0; c < source.num_components; ++c) {
        const jpeg_component_info& info = source.comp_info[c];
        const JDIMENSION width_blocks = round_up(
            blocks(source.image_width, info.h_samp_factor, source.max_h_samp_factor), info.h_samp_factor);
        const JDIMENSION rows = round_up(blocks(height, info.v_samp_factor, source.max_v_samp_factor),
                                         info.v_samp_factor);
        // Exact because `top` is a multiple of the MCU height: for 4:2:0 and top 32, luma starts
        // at block row 4 and chroma at 2.
        const JDIMENSION offset = top / DCTSIZE * info.v_samp_factor / source.max_v_samp_factor;
        for (JDIMENSION r = 0; r < rows; ++r) {
            JBLOCKARRAY from = (*source.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&source),
                                                                 source_coefficients[c], r + offset, 1, FALSE);
            JBLOCKARRAY to = (*target.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&target),
                                                               target_coefficients[c], r, 1, TRUE);
            std::memcpy(to[0], from[0], width_blocks * sizeof(JBLOCK));
        }
    }
    jpeg_finish_compress(&target);
    jpeg_finish_decompress(&source);
    // libjpeg sets `buffer` and `size` for good only in jpeg_finish_compress; the memory comes
    // from malloc and is freed here by hand.
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&target);
    jpeg_destroy_decompress(&source);
    std::free(buffer);
    return out;
}
