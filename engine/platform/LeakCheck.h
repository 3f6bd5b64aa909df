#pragma once

// Whether this build runs LeakSanitizer at exit (AddressSanitizer builds do): the window's code
// and the GL tests keep a few things as the leak check needs them. GCC names AddressSanitizer
// with a macro, clang with a feature test; FLIPDUEL_ADDRESS_SANITIZER is defined for either.
#if defined(__SANITIZE_ADDRESS__)
#define FLIPDUEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLIPDUEL_ADDRESS_SANITIZER 1
#endif
#endif

namespace engine {

#if defined(FLIPDUEL_ADDRESS_SANITIZER)
inline constexpr bool kLeakChecked = true;
#else
inline constexpr bool kLeakChecked = false;
#endif

}  // namespace engine
