#include "AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

// glibc's own allocator under its internal names: replacing the public ones is the documented way
// to put a different malloc in front of every library in the process, glibc's included.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::uint64_t> g_allocations{0};
std::atomic<std::uint64_t> g_bulletAllocations{0};
std::atomic<std::uint64_t> g_frees{0};
std::atomic<std::size_t> g_traceLeft{0};
thread_local bool t_inTrace = false;  // backtrace() may itself allocate

void Trace() noexcept {
    if (t_inTrace) return;
    std::size_t left = g_traceLeft.load(std::memory_order_relaxed);
    while (left > 0 && !g_traceLeft.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
    }
    if (left == 0) return;
    t_inTrace = true;
    {
        void* frames[24];
        const int depth = backtrace(frames, 24);
        static constexpr char kHeader[] = "--- allocation in traced region:\n";
        [[maybe_unused]] const auto written = write(STDERR_FILENO, kHeader, sizeof kHeader - 1);
        backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    }
    t_inTrace = false;
}

void Allocated() noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
}

void Freed(const void* block) noexcept {
    if (block != nullptr) g_frees.fetch_add(1, std::memory_order_relaxed);
}

bool IsPowerOfTwo(std::size_t n) noexcept {
    return n != 0 && (n & (n - 1)) == 0;
}

// Bullet's allocations go through the replaced C allocator like everything else, and are tallied
// on their own as well, to say how much of a figure is the physics engine's.
void* BulletAlloc(std::size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* block) {
    std::free(block);
}
void* BulletAlignedAlloc(std::size_t size, int alignment) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    void* block = nullptr;
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    return posix_memalign(&block, align, size == 0 ? 1 : size) == 0 ? block : nullptr;
}

// Set before main, ahead of any Bullet object.
[[maybe_unused]] const bool g_bulletRouted = [] {
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    btAlignedAllocSetCustomAligned(BulletAlignedAlloc, BulletFree);
    return true;
}();

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    Allocated();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Allocated();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
    if (block != nullptr && size == 0) {
        Freed(block);
    } else {
        Allocated();  // a new block or a moved one: either way the allocator was asked for memory
    }
    return __libc_realloc(block, size);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) {
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

void free(void* block) {
    Freed(block);
    __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
    Allocated();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Allocated();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    Allocated();
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr) return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) {
    Allocated();
    return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(std::size_t size) {
    Allocated();
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return __libc_memalign(page, (size + page - 1) / page * page);
}

}  // extern "C"

namespace bench_alloc {

std::uint64_t Count() noexcept {
    return g_allocations.load(std::memory_order_relaxed);
}
std::uint64_t BulletCount() noexcept {
    return g_bulletAllocations.load(std::memory_order_relaxed);
}
std::uint64_t FreeCount() noexcept {
    return g_frees.load(std::memory_order_relaxed);
}
void Reset() noexcept {
    g_allocations.store(0, std::memory_order_relaxed);
    g_bulletAllocations.store(0, std::memory_order_relaxed);
    g_frees.store(0, std::memory_order_relaxed);
}

void TraceNext(std::size_t limit) noexcept {
    // The first backtrace() loads libgcc, which allocates; do it before arming.
    void* warm[1];
    [[maybe_unused]] const int depth = backtrace(warm, 1);
    g_traceLeft.store(limit, std::memory_order_relaxed);
}
std::size_t StopTracing() noexcept {
    return g_traceLeft.exchange(0, std::memory_order_relaxed);
}

}  // namespace bench_alloc
