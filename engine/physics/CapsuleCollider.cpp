/*
 * Turns a radius and a full height into a Bullet capsule and its volume, rebuilding the shape
 * whenever an accepted dimension changes.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (!AcceptDimension(radius, "radius")) return;
    m_Radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!AcceptDimension(height, "height")) return;
    m_Height = height;
    ShapeChanged();
}

Collider::Shape CapsuleCollider::BuildShape(const Vector3& scale) const {
    const float r = m_Radius * std::max(scale.x, scale.z);
    // Bullet measures the straight part only, between the hemispheres' centres.
    const float straight = std::max(m_Height * scale.y - 2.0f * r, 0.0f);
    // A cylinder plus both hemispheres as one sphere: radius 0.5 and height 2 at unit scale leave
    // straight = 1 and give 0.785 + 0.524 = 1.309.
    const float volume = Mathf::PI * r * r * straight + 4.0f / 3.0f * Mathf::PI * r * r * r;
    return {std::make_unique<btCapsuleShape>(r, straight), volume};
}

}  // namespace engine
