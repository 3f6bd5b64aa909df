#pragma once

#include <bit>
#include <type_traits>

namespace engine {

// std::bit_cast where the C++ library has it; the browser build's (emscripten 3.1.6's libc++)
// does not, and there the compiler's builtin, which std::bit_cast itself stands on, does the same.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
    [[nodiscard]] constexpr To BitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

}  // namespace engine
