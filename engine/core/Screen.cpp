/*
 * Writes the current world's display state; a resolution change also resets the safe area to the
 * full screen and raises the version.
 */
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
    State& state = Now();
    state.width = width;
    state.height = height;
    state.safeArea = Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    ++state.resolutionVersion;
}

void Screen::SetSafeArea(const Rect& area) {
    State& state = Now();
    const Vector2 screenMax(static_cast<float>(state.width), static_cast<float>(state.height));
    const Vector2 lo = glm::clamp(area.min(), Vector2(0.0f), screenMax);
    // Clamping from lo keeps hi from falling below it: an area wholly right of a 540-wide screen
    // collapses to zero width at x = 540.
    const Vector2 hi = glm::clamp(area.max(), lo, screenMax);
    state.safeArea = Rect::MinMax(lo, hi);
}

void Screen::Reset() {
    Now().orientation = DeviceOrientation::Unknown;
    Now().dpi = 0.0f;
    // Raises the version rather than zeroing it, so a layout can still notice the reset.
    SetResolution(kDefaultWidth, kDefaultHeight);
}

}  // namespace engine
