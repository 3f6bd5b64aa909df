#include "engine/core/Math.h"

namespace engine {

Quaternion NormalizeRotation(const Quaternion& q) noexcept {
    const float len = glm::length(q);
    if (len < 1e-12f || !std::isfinite(len)) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    return q / len;
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) noexcept {
    t = Mathf::Clamp01(t);
    const Quaternion na = NormalizeRotation(a);
    Quaternion nb = NormalizeRotation(b);
    if (glm::dot(na, nb) < 0.0f) nb = -nb;  // take the short way round
    return NormalizeRotation(Quaternion(na.w + (nb.w - na.w) * t, na.x + (nb.x - na.x) * t,
                                        na.y + (nb.y - na.y) * t, na.z + (nb.z - na.z) * t));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) noexcept {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}

Quaternion EulerToQuaternion(const Vector3& degrees) noexcept {
    const Quaternion qx = glm::angleAxis(degrees.x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(degrees.y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(degrees.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& q) noexcept {
    // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[1][0] / R[1][1] give z, R[0][2] / R[2][2] give y
    // (row, column indices).
    const glm::mat3 m = glm::mat3_cast(NormalizeRotation(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold the whole turn about the vertical into y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    Vector3 a(x * Mathf::Rad2Deg, y * Mathf::Rad2Deg, z * Mathf::Rad2Deg);
    const Vector3 b(180.0f - a.x, a.y + 180.0f, a.z + 180.0f);
    auto cost = [](const Vector3& e) {
        return std::abs(Mathf::WrapAngle(e.y)) + std::abs(Mathf::WrapAngle(e.z));
    };
    // A small bias keeps the principal triple on ties.
    const Vector3& best = cost(b) + 1e-4f < cost(a) ? b : a;
    return {Mathf::Repeat360(best.x), Mathf::Repeat360(best.y), Mathf::Repeat360(best.z)};
}

}  // namespace engine
