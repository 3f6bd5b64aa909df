#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A cylinder along the local Y axis. Under a non-uniform scale the radius takes the larger of
// the X and Z scales.
class CylinderCollider final : public Collider {
public:
    [[nodiscard]] float radius() const noexcept { return m_Radius; }
    void SetRadius(float radius);
    // Full height, end cap to end cap.
    [[nodiscard]] float height() const noexcept { return m_Height; }
    void SetHeight(float height);

protected:
    [[nodiscard]] Shape BuildShape(const Vector3& scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
};

}  // namespace engine
