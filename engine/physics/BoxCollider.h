#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size (full edge lengths, local space) around the collider's centre.
class BoxCollider final : public Collider {
public:
    [[nodiscard]] const Vector3& size() const noexcept { return m_Size; }
    void SetSize(const Vector3& size);

protected:
    [[nodiscard]] Shape BuildShape(const Vector3& scale) const override;

private:
    Vector3 m_Size{1.0f};
};

}  // namespace engine
