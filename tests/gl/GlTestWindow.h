#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/SdlWindowBackend.h"

// GCC names AddressSanitizer with __SANITIZE_ADDRESS__, clang with a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLIPDUEL_ADDRESS_SANITIZER
#endif
#endif

namespace gl_testing {

// The one window (and GL context) of the GL test program; null when there is no display, in
// which case the tests skip. Its size is the Screen's default, 540 x 960.
engine::SdlWindowBackend* Window();

// The RGBA pixel of the back buffer at (x, y), origin bottom-left.
std::array<int, 4> Pixel(int x, int y);

}  // namespace gl_testing
