// Chooses the widest kernels the processor runs, once; tests may ask for a narrower path.
#include "gdi/pixel_kernels.h"

namespace win16::gdi {

namespace {

SimdPath detect() {
#if defined(__x86_64__)
    // Fills in the processor data that the checks below read, in case this runs before the
    // runtime's own start-up has done so.
    __builtin_cpu_init();
    // Widest first: a processor with AVX2 normally reports SSSE3 as well and would otherwise stop
    // at the narrower path.
    if (__builtin_cpu_supports("avx2")) return SimdPath::Avx2;
    if (__builtin_cpu_supports("ssse3")) return SimdPath::Ssse3;
#endif
    return SimdPath::Scalar;
}

const PixelKernels& kernels_of(SimdPath path) {
    switch (path) {
        case SimdPath::Avx2: return avx2_kernels();
        case SimdPath::Ssse3: return ssse3_kernels();
        case SimdPath::Scalar: break;
    }
    return scalar_kernels();
}

struct Choice {
    SimdPath path = best_simd_path();
    // Computed from path, so path must stay declared before it.
    const PixelKernels* kernels = &kernels_of(path);
};

Choice& choice() {
    static Choice current;
    return current;
}

}  // namespace

SimdPath best_simd_path() {
    static const SimdPath best = detect();
    return best;
}

SimdPath simd_path() { return choice().path; }

bool use_simd_path(SimdPath path) {
    // Relies on the enumerators rising with width: where the best is Ssse3, asking for Avx2
    // returns false and keeps the current choice.
    if (static_cast<int>(path) > static_cast<int>(best_simd_path())) return false;
    choice() = Choice{path, &kernels_of(path)};
    return true;
}

const PixelKernels& pixel_kernels() { return *choice().kernels; }

}  // namespace win16::gdi
