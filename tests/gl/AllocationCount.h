#pragma once

namespace gl_testing {

// This program's heap allocations through operator new, to hold the renderer to "nothing per
// frame". Not counted under AddressSanitizer, which needs its own operator new to do its checks.
[[nodiscard]] bool IsCountingAllocations() noexcept;
[[nodiscard]] long AllocationCount() noexcept;

}  // namespace gl_testing
