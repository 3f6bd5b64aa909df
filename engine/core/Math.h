#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

// Small numeric helpers shared by the engine and the game.
namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

[[nodiscard]] inline float Clamp01(float v) noexcept {
    return std::clamp(v, 0.0f, 1.0f);
}
[[nodiscard]] inline float Lerp(float a, float b, float t) noexcept {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) noexcept {
    return a + (b - a) * t;
}
[[nodiscard]] inline float InverseLerp(float a, float b, float v) noexcept {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// The angle in [0, 360).
[[nodiscard]] inline float Repeat360(float degrees) noexcept {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}
// The angle in (-180, 180].
[[nodiscard]] inline float WrapAngle(float degrees) noexcept {
    float r = Repeat360(degrees);
    return r > 180.0f ? r - 360.0f : r;
}

}  // namespace Mathf

[[nodiscard]] inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) noexcept {
    return a + (b - a) * Mathf::Clamp01(t);
}

// Normalising interpolation of rotations; the inputs need not be of unit length.
[[nodiscard]] Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) noexcept;

// Rotation from Euler angles in degrees, applied about Z, then X, then Y.
[[nodiscard]] Quaternion EulerToQuaternion(const Vector3& degrees) noexcept;

// Euler angles in degrees of a rotation. Of the two equivalent triples the one whose Y and Z lie
// nearest zero is returned, each angle in [0, 360), so a rotation purely about X reads (θ, 0, 0).
[[nodiscard]] Vector3 QuaternionToEuler(const Quaternion& q) noexcept;

[[nodiscard]] Quaternion AngleAxis(float degrees, const Vector3& axis) noexcept;

// A quaternion scaled to unit length; the zero quaternion becomes the identity.
[[nodiscard]] Quaternion NormalizeRotation(const Quaternion& q) noexcept;

}  // namespace engine
