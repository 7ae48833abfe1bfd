#include "jpeg_stream.h"

#include <algorithm>

#include "jpeg_memory_source.h"
#include "sorndec.h"

namespace sorndec {
namespace {

JpegStream::Trap& trap_of(j_common_ptr cinfo) {
    // `errors` is the first member of Trap, so the error manager's address is the record's.
    return *reinterpret_cast<JpegStream::Trap*>(cinfo->err);
}

JpegStream::Trap& trap_of(j_decompress_ptr cinfo) { return trap_of(reinterpret_cast<j_common_ptr>(cinfo)); }

std::int16_t code_for_error(int message_code) {
    switch (message_code) {
        case JERR_NO_SOI: return SORNDEC_ERR_NOT_JPEG;
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE:
        case JERR_IMAGE_TOO_BIG:
        case JERR_WIDTH_OVERFLOW: return SORNDEC_ERR_TOO_LARGE;
        case JERR_CONVERSION_NOTIMPL:
        case JERR_BAD_PRECISION:                                    // 12-bit samples
        case JERR_SOF_UNSUPPORTED: return SORNDEC_ERR_UNSUPPORTED;  // lossless, hierarchical
        default: return SORNDEC_ERR_CORRUPT;
    }
}

[[noreturn]] void leave(j_common_ptr cinfo, std::int16_t code) {
    auto& trap = trap_of(cinfo);
    trap.code = code;
    std::longjmp(trap.base.jump, 1);
}

[[noreturn]] void leave(j_decompress_ptr cinfo, std::int16_t code) {
    leave(reinterpret_cast<j_common_ptr>(cinfo), code);
}

[[noreturn]] void on_error(j_common_ptr cinfo) { leave(cinfo, code_for_error(cinfo->err->msg_code)); }

// The scan in hand brings the first bits of its components' coefficients: a sequential
// scan, or a progressive one with DC values. Every later scan only refines.
bool first_coefficient_scan(j_decompress_ptr cinfo) { return cinfo->Ss == 0 && cinfo->Ah == 0; }

void note_scan(j_decompress_ptr cinfo) {
    if (!first_coefficient_scan(cinfo)) return;
    for (int i = 0; i < cinfo->comps_in_scan; ++i) {
        trap_of(cinfo).first_scans |= 1u << cinfo->cur_comp_info[i]->component_index;
    }
}

// Whether the data running out now leaves rows of the picture with nothing: when it is
// still in the header, or in a first scan with rows to go. A file cut anywhere later
// (in a progressive file's refining scans, or just its end marker gone) still gives every
// row, at lower quality at worst, as other viewers show it.
void on_data_run_out(j_decompress_ptr cinfo) {
    auto& trap = trap_of(cinfo);
    trap.ran_out = true;
    if (!trap.header_read) leave(cinfo, SORNDEC_ERR_TRUNCATED);
    // The arithmetic decoder reads a byte or two ahead and says nothing when it finds no
    // more: run out before the last row of a first scan, the rest of it is lost.
    if (cinfo->arith_code && first_coefficient_scan(cinfo) && cinfo->input_iMCU_row + 1 < cinfo->total_iMCU_rows) {
        leave(cinfo, SORNDEC_ERR_TRUNCATED);
    }
}

void on_message(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    auto& trap = trap_of(cinfo);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    // The Huffman decoder reads ahead too, and warns only when it needs bits that are not
    // there. Other warnings about corrupt data still leave a picture of full size.
    if (cinfo->err->msg_code == JWRN_HIT_MARKER && trap.ran_out && first_coefficient_scan(decompress)) {
        leave(cinfo, SORNDEC_ERR_TRUNCATED);
    }
    cinfo->err->num_warnings++;
}

void say_nothing(j_common_ptr) {}

void on_progress(j_common_ptr cinfo) {
    auto& trap = trap_of(cinfo);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > SORNDEC_MAX_SCANS) leave(cinfo, SORNDEC_ERR_TOO_LARGE);
    note_scan(decompress);
    // Each step is about one row (or one band of one scan) of the picture.
    if (trap.watch->work(decompress->image_width)) leave(cinfo, SORNDEC_ERR_ABORTED);
}

// --- Adobe CMYK: inverted ink values, so each channel times K is the light left --------

inline BYTE times(unsigned value, unsigned k) {
    const unsigned v = value * k + 128;
    return static_cast<BYTE>((v + (v >> 8)) >> 8);  // value * k / 255, rounded
}

void cmyk_to(OutputFormat format, const BYTE* cmyk, std::uint32_t width, BYTE* out) {
    for (std::uint32_t x = 0; x < width; ++x, cmyk += 4) {
        const BYTE r = times(cmyk[0], cmyk[3]);
        const BYTE g = times(cmyk[1], cmyk[3]);
        const BYTE b = times(cmyk[2], cmyk[3]);
        switch (format) {
            case OutputFormat::Bgr:
                *out++ = b;
                *out++ = g;
                *out++ = r;
                break;
            case OutputFormat::Rgb:
                *out++ = r;
                *out++ = g;
                *out++ = b;
                break;
            case OutputFormat::Gray:  // libjpeg's own weights, in 16-bit fixed point
                *out++ = static_cast<BYTE>((19595u * r + 38470u * g + 7471u * b + 32768u) >> 16);
                break;
        }
    }
}

bool is_cmyk(const jpeg_decompress_struct& cinfo) {
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

}  // namespace

JpegStream::JpegStream(const BYTE* data, std::size_t size, AbortWatch& watch) {
    cinfo_.err = jpeg_trap::arm(trap_.base);
    trap_.base.errors.error_exit = on_error;
    trap_.base.errors.emit_message = on_message;
    trap_.base.errors.output_message = say_nothing;
    trap_.progress.progress_monitor = on_progress;
    jpeg_source::read_from_memory<on_data_run_out>(trap_.source, data, size);
    trap_.watch = &watch;
    // Creation itself can fail (out of memory); the trap is armed before it.
    if (setjmp(trap_.base.jump)) {
        jpeg_destroy_decompress(&cinfo_);
        cinfo_.mem = nullptr;
        return;
    }
    jpeg_create_decompress(&cinfo_);
    cinfo_.progress = &trap_.progress;
    cinfo_.src = &trap_.source;
}

JpegStream::~JpegStream() {
    if (cinfo_.mem != nullptr) jpeg_destroy_decompress(&cinfo_);
}

std::int16_t JpegStream::read_header() {
    if (cinfo_.mem == nullptr) return SORNDEC_ERR_NO_MEMORY;
    if (setjmp(trap_.base.jump)) return trap_.code;
    jpeg_read_header(&cinfo_, TRUE);
    trap_.header_read = true;
    note_scan(&cinfo_);
    if (cinfo_.image_width > SORNDEC_MAX_DIMENSION || cinfo_.image_height > SORNDEC_MAX_DIMENSION) {
        return SORNDEC_ERR_TOO_LARGE;
    }
    return SORNDEC_OK;
}

bool JpegStream::has_several_scans() const {
    return jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&cinfo_)) != 0;
}

std::size_t JpegStream::coefficient_bytes() const {
    if (!has_several_scans()) return 0;
    std::size_t bytes = 0;
    for (int i = 0; i < cinfo_.num_components; ++i) {
        const jpeg_component_info& c = cinfo_.comp_info[i];
        // As libjpeg sizes them: whole MCUs of blocks of 64 two-byte coefficients.
        const std::size_t across = (std::size_t{c.width_in_blocks} + c.h_samp_factor - 1) / c.h_samp_factor *
                                   c.h_samp_factor;
        const std::size_t down = (std::size_t{c.height_in_blocks} + c.v_samp_factor - 1) / c.v_samp_factor *
                                 c.v_samp_factor;
        bytes += across * down * sizeof(JBLOCK);
    }
    return bytes;
}

std::size_t JpegStream::own_bytes(std::uint32_t width) { return std::size_t{width} * 4 * kRowBatch; }

std::int16_t JpegStream::start(OutputFormat format, std::size_t memory_budget, Precision precision, unsigned passes) {
    format_ = format;
    if (is_cmyk(cinfo_)) {
        cmyk_.resize(own_bytes(cinfo_.image_width));
    } else {
        cmyk_.clear();
    }
    buffered_ = passes > 1 && has_several_scans();
    if (setjmp(trap_.base.jump)) return trap_.code;
    if (is_cmyk(cinfo_)) {
        cinfo_.out_color_space = JCS_CMYK;  // YCCK too: libjpeg turns it into CMYK
    } else {
        switch (format) {
            case OutputFormat::Bgr: cinfo_.out_color_space = JCS_EXT_BGR; break;
            case OutputFormat::Rgb: cinfo_.out_color_space = JCS_RGB; break;
            case OutputFormat::Gray: cinfo_.out_color_space = JCS_GRAYSCALE; break;
        }
    }
    if (precision == Precision::Fast) {
        cinfo_.dct_method = JDCT_IFAST;
        cinfo_.do_fancy_upsampling = FALSE;
    }
    cinfo_.mem->max_memory_to_use = static_cast<long>(memory_budget);
    cinfo_.buffered_image = buffered_ ? TRUE : FALSE;
    jpeg_start_decompress(&cinfo_);
    if (buffered_) {
        absorb_input();
        jpeg_start_output(&cinfo_, cinfo_.input_scan_number);
    }
    // A file that ran out before some component's first scan began has nothing of it.
    const unsigned every_component = (1u << cinfo_.num_components) - 1;
    if (trap_.ran_out && trap_.first_scans != every_component) return SORNDEC_ERR_TRUNCATED;
    return SORNDEC_OK;
}

// What jpeg_start_decompress does for a file of several scans when the rows are read once:
// every scan into the coefficients, with the same progress steps.
// Runs inside start()'s setjmp frame.
void JpegStream::absorb_input() {
    while (!jpeg_input_complete(&cinfo_)) {
        on_progress(reinterpret_cast<j_common_ptr>(&cinfo_));
        if (jpeg_consume_input(&cinfo_) == JPEG_REACHED_EOI) break;
    }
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

std::int16_t JpegStream::read_rows_raw(BYTE* const* rows, unsigned count) {
    if (setjmp(trap_.base.jump)) return trap_.code;
    return read_all(&cinfo_, rows, count) ? SORNDEC_OK : SORNDEC_ERR_CORRUPT;
}

std::int16_t JpegStream::read_rows(BYTE* const* rows, unsigned count) {
    if (cmyk_.empty()) return read_rows_raw(rows, count);
    // CMYK rows land in a buffer of their own first, at most a batch at a time.
    const std::size_t stride = std::size_t{cinfo_.image_width} * 4;
    for (unsigned done = 0; done < count;) {
        const unsigned n = std::min(kRowBatch, count - done);
        BYTE* cmyk_rows[kRowBatch];
        for (unsigned i = 0; i < n; ++i) cmyk_rows[i] = cmyk_.data() + i * stride;
        if (std::int16_t rc = read_rows_raw(cmyk_rows, n); rc < 0) return rc;
        for (unsigned i = 0; i < n; ++i) cmyk_to(format_, cmyk_rows[i], cinfo_.image_width, rows[done + i]);
        done += n;
    }
    return SORNDEC_OK;
}

std::int16_t JpegStream::rewind() {
    if (!buffered_) return SORNDEC_ERR_ARGUMENT;
    if (setjmp(trap_.base.jump)) return trap_.code;
    jpeg_finish_output(&cinfo_);
    jpeg_start_output(&cinfo_, cinfo_.input_scan_number);
    return SORNDEC_OK;
}

std::int16_t JpegStream::finish() {
    if (setjmp(trap_.base.jump)) return trap_.code;
    if (buffered_) jpeg_finish_output(&cinfo_);
    jpeg_finish_decompress(&cinfo_);
    return SORNDEC_OK;
}

}  // namespace sorndec
