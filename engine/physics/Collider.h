#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The base of the collision shapes. A collider joins the Rigidbody on its own object (several
// make a compound); without one it is a static collider that follows its transform. A disabled
// collider takes no part in the simulation at all.
//
// The shape is built from the transform's scale when the collider is enabled or one of its
// dimensions changes; later changes of scale alone are not followed.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // Local space, before scaling.
    [[nodiscard]] const Vector3& center() const noexcept { return m_Center; }
    void SetCenter(const Vector3& center);

    // The rigidbody this collider is part of; null for a static collider.
    [[nodiscard]] Rigidbody* attachedRigidbody() const noexcept { return m_Body; }

protected:
    Collider();

    void OnEnable() final;
    void OnDisable() final;

    struct Shape {
        std::unique_ptr<btCollisionShape> shape;
        float volume = 0.0f;  // cubic metres, to share the body's mass between its colliders
    };
    // The shape centred on the origin, dimensions multiplied by the absolute scale.
    [[nodiscard]] virtual Shape BuildShape(const Vector3& scale) const = 0;

    // Rebuilds the live shape after a dimension changed.
    void ShapeChanged();
    // A dimension must be finite and not negative; otherwise a warning is logged and false returned.
    [[nodiscard]] bool AcceptDimension(float value, const char* what) const;

private:
    friend class Rigidbody;
    friend class PhysicsWorld;

    void Build();
    // Leaves the simulation; the shape is kept for the next Build.
    void Teardown();
    // Part of a body or a static obstacle now.
    [[nodiscard]] bool IsLive() const noexcept { return m_Body != nullptr || m_Static != nullptr; }
    // Static colliders only: follows the transform before each step.
    void BeforeStep();
    void ApplyPose();
    [[nodiscard]] Vector3 scaledCenter() const noexcept { return m_ScaledCenter; }

    PhysicsWorld* m_World = nullptr;
    Rigidbody* m_Body = nullptr;
    std::unique_ptr<btCollisionShape> m_Shape;
    std::unique_ptr<btCollisionObject> m_Static;
    Vector3 m_BuiltScale{0.0f};  // the lossy scale m_Shape was built for
    Vector3 m_Center{0.0f};
    Vector3 m_ScaledCenter{0.0f};
    float m_Volume = 0.0f;
    std::uint32_t m_SyncedPoseVersion = 0;
};

}  // namespace engine
