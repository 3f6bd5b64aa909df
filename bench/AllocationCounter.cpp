#include "AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> g_count{0};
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

void* Allocate(std::size_t size) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    Trace();
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace bench_alloc {

std::uint64_t Count() noexcept {
    return g_count.load(std::memory_order_relaxed);
}
void Reset() noexcept {
    g_count.store(0, std::memory_order_relaxed);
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

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
