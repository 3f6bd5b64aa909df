#pragma once

#include <algorithm>
#include <cmath>

namespace testing_support {

// WCAG 2.1 relative luminance of an sRGB colour with channels in [0, 1].
inline double RelativeLuminance(double r, double g, double b) {
    const auto linear = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// WCAG 2.1 contrast ratio of two relative luminances, from 1 (same) to 21 (black on white).
inline double ContrastRatio(double luminanceA, double luminanceB) {
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

}  // namespace testing_support
