#pragma once

#include <cstddef>
#include <cstdint>

// Counts every global operator new in the bench binary, so a benchmark can report how many
// allocations its timed region makes.
namespace bench_alloc {

[[nodiscard]] std::uint64_t Count() noexcept;
void Reset() noexcept;

// While armed, the call stacks of the next `limit` allocations are written to stderr, to find
// what allocates in a region that should not.
void TraceNext(std::size_t limit) noexcept;
// Disarms; returns how many traces were still to come.
std::size_t StopTracing() noexcept;

}  // namespace bench_alloc
