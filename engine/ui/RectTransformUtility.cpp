/*
 * Converts screen points to points on a UI rectangle by casting a ray at the rectangle's plane,
 * and projects world points back to the screen. Each conversion builds on the one before: the ray
 * yields a world point, that yields a local point, and the containment test compares the local
 * point with rect(). When the plane step finds nothing, the empty result passes up the chain and
 * the containment test answers false.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

Camera::Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
    if (camera != nullptr) return camera->ScreenPointToRay(screenPoint);
    return {Vector3(screenPoint, 0.0f), Vector3(0.0f, 0.0f, 1.0f)};
}

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    const Camera::Ray ray = ScreenPointToRay(camera, screenPoint);
    const Vector3 normal = rect.rotation() * Vector3(0.0f, 0.0f, 1.0f);
    const float facing = glm::dot(ray.direction, normal);
    // A ray nearly parallel to the plane would make the division below blow up, so it counts as a
    // miss.
    if (std::abs(facing) < 1e-6f) return std::nullopt;
    // With no camera, the point (30, 40) and an unrotated rectangle at z = 5 give facing 1 and
    // distance 5.
    const float distance = glm::dot(rect.position() - ray.origin, normal) / facing;
    // The overlay has no eye: a plane in front of or behind z = 0 is under the point all the same.
    if (camera != nullptr && distance < 0.0f) return std::nullopt;
    return ray.GetPoint(distance);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    return Vector2(rect.InverseTransformPoint(*world));
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    return local && rect.rect().Contains(*local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (camera != nullptr) return Vector2(camera->WorldToScreenPoint(worldPoint));
    return Vector2(worldPoint);
}

}  // namespace engine
