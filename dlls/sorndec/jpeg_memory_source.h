// libjpeg's source over a file's bytes in memory, as libjpeg's own memory source reads them
// but noticed: when libjpeg asks for more than the bytes hold, its user is told (and may
// leave by the trap), and a made-up end marker follows, so that libjpeg ends the picture as
// it can. The decoder and imj read through it.
#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace jpeg_source {

inline constexpr JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

inline void nothing_to_do(j_decompress_ptr) {}

inline void skip_input_data(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* src = cinfo->src;
    if (static_cast<std::size_t>(count) > src->bytes_in_buffer) {
        // Past the end: all that is left to read is the end marker.
        (*src->fill_input_buffer)(cinfo);
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Sets `source` to read the `size` bytes at `data`; RanOut(cinfo) is called each time libjpeg
// wants more than they hold, before the end marker is handed over.
template <void (*RanOut)(j_decompress_ptr)>
void read_from_memory(jpeg_source_mgr& source, const JOCTET* data, std::size_t size) {
    source.init_source = nothing_to_do;
    source.fill_input_buffer = [](j_decompress_ptr cinfo) -> boolean {
        RanOut(cinfo);
        cinfo->src->next_input_byte = kEndOfImage;
        cinfo->src->bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    };
    source.skip_input_data = skip_input_data;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = nothing_to_do;
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
}

}  // namespace jpeg_source
