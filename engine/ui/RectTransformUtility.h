#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class RectTransform;

// Conversions between screen points and UI rectangles. The camera is the one that sees the
// rectangle's canvas (Canvas::eventCamera); null means the overlay, where world = screen pixels.
class RectTransformUtility {
public:
    RectTransformUtility() = delete;

    // The ray under a screen point; with no camera it runs straight into the screen along +Z.
    [[nodiscard]] static Camera::Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
    // The world point on the rectangle's plane under the screen point; none when the plane is
    // edge-on to the view or behind the camera.
    [[nodiscard]] static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                   Vector2 screenPoint,
                                                                                   const Camera* camera);
    // The same point in the rectangle's local space (origin at its pivot).
    [[nodiscard]] static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                   Vector2 screenPoint,
                                                                                   const Camera* camera);
    [[nodiscard]] static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                           const Camera* camera);
    [[nodiscard]] static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

}  // namespace engine
