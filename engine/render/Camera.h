#pragma once

#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnabledComponents.h"
#include "engine/core/Math.h"

namespace engine {

// A view into the world: projection maths only, so it works headless; the renderer draws
// through it. The camera looks along its transform's forward (+Z), with +X to the right and
// +Y up on the screen. Screen points are pixels with the origin at the bottom-left; their z is
// the distance in front of the camera along its forward axis, in world units. Viewport points
// are the same in fractions of the screen (0..1). The camera covers the whole screen.
class Camera final : public Behaviour {
public:
    struct Ray {
        Vector3 origin{0.0f};
        Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
        [[nodiscard]] Vector3 GetPoint(float distance) const noexcept {
            return origin + direction * distance;
        }
    };

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera at all, in creation order; null when there is none.
    [[nodiscard]] static Camera* main();
    // Enabled cameras in creation order; valid until cameras are enabled, disabled or destroyed.
    [[nodiscard]] static const std::vector<Camera*>& allCameras() {
        return EnabledComponents<Camera>::Current();
    }

    // Vertical field of view in degrees, kept within (0, 179].
    [[nodiscard]] float fieldOfView() const noexcept { return m_FieldOfView; }
    void SetFieldOfView(float degrees) noexcept;
    [[nodiscard]] float nearClipPlane() const noexcept { return m_Near; }
    void SetNearClipPlane(float distance) noexcept { m_Near = distance; }
    [[nodiscard]] float farClipPlane() const noexcept { return m_Far; }
    void SetFarClipPlane(float distance) noexcept { m_Far = distance; }
    [[nodiscard]] bool orthographic() const noexcept { return m_Orthographic; }
    void SetOrthographic(bool value) noexcept { m_Orthographic = value; }
    // Half the view's height in world units, for the orthographic projection.
    [[nodiscard]] float orthographicSize() const noexcept { return m_OrthographicSize; }
    void SetOrthographicSize(float halfHeight) noexcept { m_OrthographicSize = halfHeight; }
    // Width over height: the screen's unless set; ResetAspect goes back to the screen's.
    [[nodiscard]] float aspect() const noexcept;
    void SetAspect(float value) noexcept { m_Aspect = value; }
    void ResetAspect() noexcept { m_Aspect = 0.0f; }

    [[nodiscard]] int pixelWidth() const noexcept;
    [[nodiscard]] int pixelHeight() const noexcept;

    // World to view space in OpenGL's convention (the camera looks down -Z there); the camera's
    // scale is ignored.
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4x4 cameraToWorldMatrix() const;
    // OpenGL clip space (depth -1..1).
    [[nodiscard]] Matrix4x4 projectionMatrix() const;

    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The corners' screen points, each as WorldToScreenPoint gives it, the matrices made once.
    [[nodiscard]] std::array<Vector3, 4> WorldToScreenPoints(const std::array<Vector3, 4>& world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the screen point, away from the camera.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const;
    [[nodiscard]] Ray ViewportPointToRay(Vector2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // A world point in viewport fractions (z: distance in front of the camera) under these matrices.
    [[nodiscard]] static Vector3 ViewportPointOf(const Matrix4x4& worldToCamera, const Matrix4x4& projection,
                                                 const Vector3& world);
    float m_FieldOfView = 60.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.0f;
    float m_Aspect = 0.0f;  // 0: follow the screen
};

}  // namespace engine
