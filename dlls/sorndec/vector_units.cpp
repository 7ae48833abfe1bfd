/*
 * Answers which instruction set to use: the lesser of what the processor offers, detected once,
 * and an adjustable limit.
 */
#include "vector_units.h"

#include <algorithm>
#include <atomic>

namespace sorndec {
namespace {

VectorUnits machine_units() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? VectorUnits::Avx2 : VectorUnits::Sse2;
#elif defined(__SSE2__)
    return VectorUnits::Sse2;
#else
    return VectorUnits::None;
#endif
}

std::atomic<VectorUnits> limit{VectorUnits::Avx2};

}  // namespace

VectorUnits vector_units() {
    static const VectorUnits machine = machine_units();
    // Relies on the enumerators rising from None to Avx2; a limit above the machine's own level
    // changes nothing.
    return std::min(machine, limit.load(std::memory_order_relaxed));
}

void limit_vector_units(VectorUnits most) { limit.store(most, std::memory_order_relaxed); }

}  // namespace sorndec
