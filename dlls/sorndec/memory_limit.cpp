/*
 * Keeps one process-wide limit, atomic so that a thread may change it while others read it.
 */
#include "memory_limit.h"

#include <atomic>

#include "sorndec.h"

namespace sorndec {
namespace {

std::atomic<std::size_t> limit{SORNDEC_MAX_MEMORY};

}  // namespace

std::size_t memory_limit() { return limit; }

void set_memory_limit(std::size_t bytes) { limit = bytes != 0 ? bytes : SORNDEC_MAX_MEMORY; }

}  // namespace sorndec
