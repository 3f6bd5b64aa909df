#pragma once

#include <array>
#include <cstdint>

#include "engine/platform/LeakCheck.h"
#include "engine/platform/SdlWindowBackend.h"

namespace gl_testing {

// The one window (and GL context) of the GL test program; null when there is no display, in
// which case the tests skip. Its size is the Screen's default, 540 x 960.
engine::SdlWindowBackend* Window();

// The RGBA pixel of the back buffer at (x, y), origin bottom-left.
std::array<int, 4> Pixel(int x, int y);

}  // namespace gl_testing
