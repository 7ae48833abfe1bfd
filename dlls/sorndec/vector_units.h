// Which vector instructions the decoder's inner loops use. SSE2 comes with every x86-64
// machine, so the build may count on it; AVX2 is looked for once, at run time. Every path
// gives the same picture, bit for bit; tests pin each in turn to prove it.
#pragma once

namespace sorndec {

enum class VectorUnits { None, Sse2, Avx2 };

// The best this machine has, or less when a test asked for less.
VectorUnits vector_units();

// Tests: use at most `most` (a machine without it keeps what it has).
void limit_vector_units(VectorUnits most);

}  // namespace sorndec
