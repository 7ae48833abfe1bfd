#include "jpeg_stream.h"

#include "sorndec.h"

namespace sorndec {
namespace {

JpegStream::Trap& trap_of(j_common_ptr cinfo) {
    // `errors` is the first member of Trap, so the error manager's address is the record's.
    return *reinterpret_cast<JpegStream::Trap*>(cinfo->err);
}

std::int16_t code_for_error(int message_code) {
    switch (message_code) {
        case JERR_NO_SOI: return SORNDEC_ERR_NOT_JPEG;
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE:
        case JERR_IMAGE_TOO_BIG:
        case JERR_WIDTH_OVERFLOW: return SORNDEC_ERR_TOO_LARGE;
        case JERR_CONVERSION_NOTIMPL: return SORNDEC_ERR_UNSUPPORTED;
        default: return SORNDEC_ERR_CORRUPT;
    }
}

[[noreturn]] void leave(j_common_ptr cinfo, std::int16_t code) {
    auto& trap = trap_of(cinfo);
    trap.code = code;
    std::longjmp(trap.jump, 1);
}

[[noreturn]] void on_error(j_common_ptr cinfo) { leave(cinfo, code_for_error(cinfo->err->msg_code)); }

void on_message(j_common_ptr cinfo, int level) {
    // Warnings about corrupt data still leave a picture of full size; only the data running
    // out before the last row leaves part of it grey.
    auto& trap = trap_of(cinfo);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF && trap.rows_pending) {
        leave(cinfo, SORNDEC_ERR_TRUNCATED);
    }
    if (level < 0) cinfo->err->num_warnings++;
}

void say_nothing(j_common_ptr) {}

void on_progress(j_common_ptr cinfo) {
    auto& trap = trap_of(cinfo);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > SORNDEC_MAX_SCANS) leave(cinfo, SORNDEC_ERR_TOO_LARGE);
    // Each step is about one row (or one band of one scan) of the picture.
    if (trap.watch->work(decompress->image_width)) leave(cinfo, SORNDEC_ERR_ABORTED);
}

}  // namespace

JpegStream::JpegStream(const BYTE* data, std::size_t size, AbortWatch& watch) {
    cinfo_.err = jpeg_std_error(&trap_.errors);
    trap_.errors.error_exit = on_error;
    trap_.errors.emit_message = on_message;
    trap_.errors.output_message = say_nothing;
    trap_.progress.progress_monitor = on_progress;
    trap_.watch = &watch;
    // Creation itself can fail (out of memory); the trap is armed before it.
    if (setjmp(trap_.jump)) {
        jpeg_destroy_decompress(&cinfo_);
        cinfo_.mem = nullptr;
        return;
    }
    jpeg_create_decompress(&cinfo_);
    cinfo_.progress = &trap_.progress;
    jpeg_mem_src(&cinfo_, data, static_cast<unsigned long>(size));
}

JpegStream::~JpegStream() {
    if (cinfo_.mem != nullptr) jpeg_destroy_decompress(&cinfo_);
}

std::int16_t JpegStream::read_header() {
    if (cinfo_.mem == nullptr) return SORNDEC_ERR_NO_MEMORY;
    if (setjmp(trap_.jump)) return trap_.code;
    jpeg_read_header(&cinfo_, TRUE);
    if (cinfo_.image_width > SORNDEC_MAX_DIMENSION || cinfo_.image_height > SORNDEC_MAX_DIMENSION) {
        return SORNDEC_ERR_TOO_LARGE;
    }
    return SORNDEC_OK;
}

std::int16_t JpegStream::start(OutputFormat format, std::size_t memory_budget, Precision precision) {
    if (setjmp(trap_.jump)) return trap_.code;
    if (cinfo_.jpeg_color_space == JCS_CMYK || cinfo_.jpeg_color_space == JCS_YCCK) {
        return SORNDEC_ERR_UNSUPPORTED;
    }
    switch (format) {
        case OutputFormat::Bgr: cinfo_.out_color_space = JCS_EXT_BGR; break;
        case OutputFormat::Rgb: cinfo_.out_color_space = JCS_RGB; break;
        case OutputFormat::Gray: cinfo_.out_color_space = JCS_GRAYSCALE; break;
    }
    if (precision == Precision::Fast) {
        cinfo_.dct_method = JDCT_IFAST;
        cinfo_.do_fancy_upsampling = FALSE;
    }
    cinfo_.mem->max_memory_to_use = static_cast<long>(memory_budget);
    jpeg_start_decompress(&cinfo_);
    return SORNDEC_OK;
}

// Kept apart from the setjmp frame so that no local of that frame changes after setjmp.
static bool read_all(j_decompress_ptr cinfo, BYTE* const* rows, unsigned count) {
    unsigned done = 0;
    while (done < count) {
        // JSAMPARRAY is not const-correct; libjpeg only writes through the row pointers.
        JDIMENSION got = jpeg_read_scanlines(cinfo, const_cast<JSAMPARRAY>(rows + done), count - done);
        if (got == 0) return false;
        done += got;
    }
    return true;
}

std::int16_t JpegStream::read_rows(BYTE* const* rows, unsigned count) {
    if (setjmp(trap_.jump)) return trap_.code;
    return read_all(&cinfo_, rows, count) ? SORNDEC_OK : SORNDEC_ERR_CORRUPT;
}

std::int16_t JpegStream::finish() {
    if (setjmp(trap_.jump)) return trap_.code;
    // Every row is in: from here a missing end marker costs nothing.
    trap_.rows_pending = false;
    jpeg_finish_decompress(&cinfo_);
    return SORNDEC_OK;
}

}  // namespace sorndec
