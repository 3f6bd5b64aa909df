#pragma once

#include <cstddef>
#include <cstdint>

// Counts every heap allocation in the bench binary: the C allocator is replaced (malloc, calloc,
// realloc, the aligned forms and free), so operator new, the C and C++ runtimes, SDL, Mesa and
// every other library are seen; Bullet's own allocator is routed through it too, with its share
// kept apart. A benchmark reports how many allocations its timed region makes.
namespace bench_alloc {

// Allocations of any kind, Bullet's included: each malloc, calloc, aligned allocation, and each
// realloc that is not a plain free.
[[nodiscard]] std::uint64_t Count() noexcept;
// Those of them that came through Bullet's btAlignedAlloc.
[[nodiscard]] std::uint64_t BulletCount() noexcept;
// Blocks given back (free or realloc to size 0 of a block that was there).
[[nodiscard]] std::uint64_t FreeCount() noexcept;
void Reset() noexcept;

// While armed, the call stacks of the next `limit` allocations are written to stderr, to find
// what allocates in a region that should not.
void TraceNext(std::size_t limit) noexcept;
// Disarms; returns how many traces were still to come.
std::size_t StopTracing() noexcept;

}  // namespace bench_alloc
