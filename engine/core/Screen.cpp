#include "engine/core/Screen.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Screen::SetResolution(" + std::to_string(width) + ", " +
                                    std::to_string(height) + "): sizes must be positive");
    }
    s_Width = width;
    s_Height = height;
    s_SafeArea = Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    ++s_ResolutionVersion;
}

void Screen::SetSafeArea(const Rect& area) {
    const Vector2 screenMax(static_cast<float>(s_Width), static_cast<float>(s_Height));
    const Vector2 lo = glm::clamp(area.min(), Vector2(0.0f), screenMax);
    const Vector2 hi = glm::clamp(area.max(), lo, screenMax);
    s_SafeArea = Rect::MinMax(lo, hi);
}

void Screen::Reset() {
    s_Orientation = DeviceOrientation::Unknown;
    s_Dpi = 0.0f;
    SetResolution(kDefaultWidth, kDefaultHeight);
}

}  // namespace engine
