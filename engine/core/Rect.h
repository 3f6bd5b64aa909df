#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: the corner with the smallest coordinates plus a size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] static Rect MinMax(Vector2 min, Vector2 max) noexcept {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    [[nodiscard]] Vector2 min() const noexcept { return {x, y}; }
    [[nodiscard]] Vector2 max() const noexcept { return {x + width, y + height}; }
    [[nodiscard]] Vector2 size() const noexcept { return {width, height}; }
    [[nodiscard]] Vector2 center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] float xMax() const noexcept { return x + width; }
    [[nodiscard]] float yMax() const noexcept { return y + height; }

    // Min edges inside, max edges outside, so that neighbouring rectangles never both claim a point.
    [[nodiscard]] bool Contains(Vector2 p) const noexcept {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
