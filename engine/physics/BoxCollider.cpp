/*
 * Builds a Bullet box from full edge lengths and changes the size only when all three edges are
 * accepted.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    if (!AcceptDimension(size.x, "size") || !AcceptDimension(size.y, "size") ||
        !AcceptDimension(size.z, "size")) {
        return;
    }
    m_Size = size;
    ShapeChanged();
}

Collider::Shape BoxCollider::BuildShape(const Vector3& scale) const {
    const Vector3 extents = m_Size * scale;
    // Bullet takes half extents: size 2 at scale 3 gives 6, passed as 3.
    return {std::make_unique<btBoxShape>(bullet::ToBullet(extents * 0.5f)),
            extents.x * extents.y * extents.z};
}

}  // namespace engine
