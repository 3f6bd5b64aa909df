/*
 * Converts points between world, viewport and screen space for a camera placed by its Transform,
 * and picks the main camera from the enabled ones. Viewport coordinates run from 0 to 1 across the
 * picture, and the third component carries distance along the viewing direction in world units
 * rather than a depth-buffer value. The screen functions scale to or from pixels and leave the
 * rest to the viewport ones. Matrices are computed afresh on each call, so no cached state can go
 * stale when the Transform or Screen changes.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

// The first active camera tagged MainCamera wins at once; failing that, the first active one in
// the list. Null when none is active, so callers must check.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : EnabledComponents<Camera>::Current()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

void Camera::SetFieldOfView(float degrees) noexcept {
    // Below 180 degrees the half angle stays under 90, where its tangent is finite, and the lower
    // bound keeps the projection from dividing by zero.
    m_FieldOfView = std::clamp(degrees, 1e-5f, 179.0f);
}

float Camera::aspect() const noexcept {
    // A positive m_Aspect overrides the screen's own ratio.
    if (m_Aspect > 0.0f) return m_Aspect;
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

int Camera::pixelWidth() const noexcept {
    return Screen::width();
}

int Camera::pixelHeight() const noexcept {
    return Screen::height();
}

// Built from position and rotation alone, so the Transform's scale does not affect the view. A
// view-space point (0, 0, -5) becomes (0, 0, 5) by the flip and lands 5 units ahead of the camera.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // View space looks down -Z while the camera looks along its +Z: flip z.
    return glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation()) *
           glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (m_Orthographic) {
        // The orthographic size is half the height: size 5 at aspect 2 shows 20 by 10 units.
        const float halfWidth = m_OrthographicSize * aspect();
        return glm::ortho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, m_Near, m_Far);
    }
    return glm::perspective(m_FieldOfView * Mathf::Deg2Rad, aspect(), m_Near, m_Far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return ViewportPointOf(worldToCameraMatrix(), projectionMatrix(), world);
}

Vector3 Camera::ViewportPointOf(const Matrix4x4& worldToCamera, const Matrix4x4& projection, const Vector3& world) {
    const Vector4 view = worldToCamera * Vector4(world, 1.0f);
    const Vector4 clip = projection * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Solved directly rather than through the inverse projection, which loses precision far out.
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    const float distance = viewport.z;
    // With a 60 degree field at distance 10, half the height is 10 * tan(30°), about 5.77, so
    // viewport y = 1 lies 5.77 above the axis. At distance 0 every perspective point falls on the
    // camera itself.
    const float halfHeight =
        m_Orthographic ? m_OrthographicSize : distance * std::tan(m_FieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 view(ndcX * halfHeight * aspect(), ndcY * halfHeight, -distance);
    return Vector3(cameraToWorldMatrix() * Vector4(view, 1.0f));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

std::array<Vector3, 4> Camera::WorldToScreenPoints(const std::array<Vector3, 4>& world) const {
    // Both matrices are built once for the four points, which saves an inversion per point.
    const Matrix4x4 worldToCamera = worldToCameraMatrix();
    const Matrix4x4 projection = projectionMatrix();
    std::array<Vector3, 4> screen{};
    for (std::size_t i = 0; i < world.size(); ++i)
        screen[i] = ViewportToScreenPoint(ViewportPointOf(worldToCamera, projection, world[i]));
    return screen;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera::Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    // Rays start on the near plane, not at the camera. Orthographic rays are all parallel;
    // perspective ones fan out from the camera position.
    const Vector3 origin = ViewportToWorldPoint({viewport, m_Near});
    if (m_Orthographic) return {origin, glm::normalize(transform().forward())};
    // Aimed through the point at unit distance, which stays well defined with a zero near plane.
    return {origin, glm::normalize(ViewportToWorldPoint({viewport, 1.0f}) - transform().position())};
}

Camera::Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(Vector2(ScreenToViewportPoint({screen, 0.0f})));
}

// Registration is what lets main() find this camera; OnDisable must undo it so the list keeps no
// disabled camera.
void Camera::OnEnable() {
    EnabledComponents<Camera>::Add(*this);
}

void Camera::OnDisable() {
    EnabledComponents<Camera>::Remove(*this);
}

}  // namespace engine
