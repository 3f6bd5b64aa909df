/*
 * Turns a radius and a full height into a Bullet cylinder and its volume, rebuilding the shape
 * whenever an accepted dimension changes.
 */
#include "engine/physics/CylinderCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace engine {

void CylinderCollider::SetRadius(float radius) {
    if (!AcceptDimension(radius, "radius")) return;
    m_Radius = radius;
    ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
    if (!AcceptDimension(height, "height")) return;
    m_Height = height;
    ShapeChanged();
}

Collider::Shape CylinderCollider::BuildShape(const Vector3& scale) const {
    const float r = m_Radius * std::max(scale.x, scale.z);
    const float h = m_Height * scale.y;
    // Bullet takes half extents, hence h * 0.5: a height of 1 is passed as 0.5.
    return {std::make_unique<btCylinderShape>(btVector3(r, h * 0.5f, r)), Mathf::PI * r * r * h};
}

}  // namespace engine
