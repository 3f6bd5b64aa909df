#pragma once

// Conversions between the engine's maths types and Bullet's. Only the physics sources include
// this, so that nothing outside engine/physics sees Bullet.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::bullet {

[[nodiscard]] inline btVector3 ToBullet(const Vector3& v) noexcept {
    return {v.x, v.y, v.z};
}

[[nodiscard]] inline btQuaternion ToBullet(const Quaternion& q) noexcept {
    return {q.x, q.y, q.z, q.w};
}

[[nodiscard]] inline Vector3 ToEngine(const btVector3& v) noexcept {
    return {v.x(), v.y(), v.z()};
}

[[nodiscard]] inline Quaternion ToEngine(const btQuaternion& q) noexcept {
    Quaternion out;
    out.x = q.x();
    out.y = q.y();
    out.z = q.z();
    out.w = q.w();
    return out;
}

// The transform's world position and rotation; Bullet bodies carry no scale.
[[nodiscard]] inline btTransform WorldPose(const Transform& t) {
    return btTransform(ToBullet(t.rotation()), ToBullet(t.position()));
}

}  // namespace engine::bullet
