#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "GlTestWindow.h"

// The replacement operators live in a file of their own: inlined into a caller's make_unique,
// GCC at -O3 takes the malloc/free pair for a mismatch with new/delete.
#if defined(FLIPDUEL_ADDRESS_SANITIZER)
#define FLIPDUEL_COUNTS_ALLOCATIONS 0
#else
#define FLIPDUEL_COUNTS_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> g_Allocations{0};
}  // namespace

#if FLIPDUEL_COUNTS_ALLOCATIONS
void* operator new(std::size_t size) {
    ++g_Allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace gl_testing {

bool IsCountingAllocations() noexcept {
    return FLIPDUEL_COUNTS_ALLOCATIONS != 0;
}

long AllocationCount() noexcept {
    return g_Allocations.load();
}

}  // namespace gl_testing
