#pragma once

// Whether this build runs LeakSanitizer at exit (AddressSanitizer builds do): the window's code
// keeps a few things as the leak check needs them. GCC names AddressSanitizer with a macro, clang
// with a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLIPDUEL_ADDRESS_SANITIZER
#endif
#endif

namespace engine {

#if defined(__SANITIZE_ADDRESS__) || defined(FLIPDUEL_ADDRESS_SANITIZER)
inline constexpr bool kLeakChecked = true;
#else
inline constexpr bool kLeakChecked = false;
#endif

}  // namespace engine
