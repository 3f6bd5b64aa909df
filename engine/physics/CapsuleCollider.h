#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the local Y axis. The height is the full length including both hemispheres;
// one shorter than the diameter makes a sphere. Under a non-uniform scale the radius takes the
// larger of the X and Z scales.
class CapsuleCollider final : public Collider {
public:
    [[nodiscard]] float radius() const noexcept { return m_Radius; }
    void SetRadius(float radius);
    [[nodiscard]] float height() const noexcept { return m_Height; }
    void SetHeight(float height);

protected:
    [[nodiscard]] Shape BuildShape(const Vector3& scale) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
};

}  // namespace engine
