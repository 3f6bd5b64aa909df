#pragma once

#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of a set of points in the object's local space. The points need not surround
// the origin, so the hull can sit off the body's centre of mass (a bottle whose water holds its
// balance point low) while the body keeps one plain convex shape.
class ConvexHullCollider final : public Collider {
public:
    // How far Bullet rounds the hull outwards, in metres: small beside a bottle's few centimetres.
    static constexpr float kMargin = 0.001f;

    [[nodiscard]] const std::vector<Vector3>& points() const noexcept { return m_Points; }
    // At least four points, every one finite; otherwise a warning is logged and nothing changes.
    void SetPoints(std::span<const Vector3> points);

protected:
    [[nodiscard]] Shape BuildShape(const Vector3& scale) const override;

private:
    std::vector<Vector3> m_Points;
};

}  // namespace engine
