// libjpeg gives up on a file by calling error_exit, which must not return: the trap jumps
// back to the setjmp its user armed, with libjpeg's message kept. The decoder, imj and the
// tests' JPEG helpers all read and write through it. A record that needs more of libjpeg's
// callbacks begins with a Trap, so that cinfo->err leads back to the whole record. Nothing
// with a destructor may live in the frame between the setjmp and the libjpeg calls.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace jpeg_trap {

struct Trap {
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX]{};
};

inline Trap& of(j_common_ptr cinfo) { return *reinterpret_cast<Trap*>(cinfo->err); }

// Keeps libjpeg's message and jumps back.
[[noreturn]] inline void keep_message_and_leave(j_common_ptr cinfo) {
    Trap& trap = of(cinfo);
    (*cinfo->err->format_message)(cinfo, trap.message);
    std::longjmp(trap.jump, 1);
}

inline void no_warnings(j_common_ptr, int) {}

// The error manager for cinfo.err: errors jump back to trap.jump; with `quiet`, warnings are
// not told either.
inline jpeg_error_mgr* arm(Trap& trap, bool quiet = false) {
    jpeg_error_mgr* errors = jpeg_std_error(&trap.errors);
    errors->error_exit = keep_message_and_leave;
    if (quiet) errors->emit_message = no_warnings;
    return errors;
}

}  // namespace jpeg_trap
