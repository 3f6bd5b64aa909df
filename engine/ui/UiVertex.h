#pragma once

#include "engine/core/Math.h"

namespace engine {

// One corner of a UI or particle triangle, in world space, as the renderer uploads it.
struct UiVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};  // (0, 0) is the picture's bottom-left
    Color color{};
};

}  // namespace engine
