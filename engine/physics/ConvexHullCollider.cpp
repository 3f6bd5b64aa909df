/*
 * Keeps a set of local points and builds a Bullet hull from them; a set that is too small or not
 * finite leaves the old one in place.
 */
#include "engine/physics/ConvexHullCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/BulletConvert.h"

namespace engine {

void ConvexHullCollider::SetPoints(std::span<const Vector3> points) {
    const bool finite = std::all_of(points.begin(), points.end(), [](const Vector3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    });
    if (points.size() < 4 || !finite) {
        Debug::LogWarning("ConvexHullCollider on '{}': needs at least 4 finite points; the change is ignored",
                          name());
        return;
    }
    m_Points.assign(points.begin(), points.end());
    ShapeChanged();
}

Collider::Shape ConvexHullCollider::BuildShape(const Vector3& scale) const {
    auto hull = std::make_unique<btConvexHullShape>();
    Vector3 low(0.0f);
    Vector3 high(0.0f);
    // Starts the box at a real point: left at zero, it would stretch to the origin for a hull that
    // lies off it.
    if (!m_Points.empty()) low = high = m_Points.front() * scale;
    for (const Vector3& point : m_Points) {
        const Vector3 scaled = point * scale;
        // False puts off the bounding box, which recalcLocalAabb works out once after the loop.
        hull->addPoint(bullet::ToBullet(scaled), false);
        low = glm::min(low, scaled);
        high = glm::max(high, scaled);
    }
    hull->recalcLocalAabb();
    hull->setMargin(kMargin);
    // The box around the points: only shares a body's mass between its colliders.
    const Vector3 size = high - low;
    return {std::move(hull), size.x * size.y * size.z};
}

}  // namespace engine
