#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// Puts its object under the physics simulation. Its shape is made of the enabled colliders on
// the same object (a body without one collides with nothing); the centre of mass is the object's
// origin. While the object is inactive the
// body is out of the world, and it comes back at rest where its transform is.
//
// A dynamic body is moved by the simulation and writes its pose to the transform after each
// step; assigning the transform teleports it (keeping its velocity). A kinematic body follows its
// transform and pushes dynamic bodies, but nothing moves it. Switching between the two keeps the
// pose and zeroes both velocities.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    [[nodiscard]] float mass() const noexcept { return m_Mass; }
    // Kilograms; a mass that is not positive and finite is ignored with a warning.
    void SetMass(float mass);

    [[nodiscard]] bool isKinematic() const noexcept { return m_IsKinematic; }
    void SetIsKinematic(bool value);

    [[nodiscard]] bool useGravity() const noexcept { return m_UseGravity; }
    void SetUseGravity(bool value);

    // Damping of the linear and the angular velocity, per second; 0 is none. Values that are not
    // finite and not negative are ignored with a warning.
    [[nodiscard]] float drag() const noexcept { return m_Drag; }
    void SetDrag(float drag);
    [[nodiscard]] float angularDrag() const noexcept { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    // Resistance to rolling and to spinning on a contact, in metres of lever; 0 is none. A body
    // that rolls off a contact loses speed instead of keeping it for ever.
    [[nodiscard]] float rollingFriction() const noexcept { return m_RollingFriction; }
    void SetRollingFriction(float friction);

    [[nodiscard]] RigidbodyConstraints constraints() const noexcept { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    // All three rotation axes frozen.
    [[nodiscard]] bool freezeRotation() const noexcept {
        return HasAll(m_Constraints, RigidbodyConstraints::FreezeRotation);
    }
    void SetFreezeRotation(bool value);

    // Metres per second, world space. Frozen axes read and stay zero; a kinematic body ignores
    // assignments.
    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about world axes.
    [[nodiscard]] Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    // Pushes the body through its centre of mass; wakes it first. Ignored while kinematic.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // A body that has been at rest for a while sleeps until something touches or pushes it.
    [[nodiscard]] bool IsSleeping() const;
    void WakeUp();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    // The collider behind a contact point's child index (of the compound, when there is one).
    [[nodiscard]] Collider* ColliderAt(int childIndex) const noexcept;

    void RebuildShape();
    void ApplyMassProperties();
    void ApplyFactors();
    void ApplyGravity();
    void ResetVelocities();
    // Moves the body to the transform's world pose at once, as if it had always been there.
    void TeleportToTransform();
    // Bullet reads the shape, the mass and the kinematic flag only on insertion: after a change
    // of them, the world files the body again.
    template <class Change>
    void ChangeFiling(Change&& change);

    // Called by the world around each step.
    void BeforeStep();
    void AfterStep();

    PhysicsWorld* m_World = nullptr;
    std::unique_ptr<btCompoundShape> m_Shape;
    std::unique_ptr<btRigidBody> m_Body;
    std::vector<Collider*> m_Colliders;  // in the order of the compound's children
    float m_Mass = 1.0f;
    bool m_IsKinematic = false;
    bool m_UseGravity = true;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.0f;
    float m_RollingFriction = 0.0f;
    bool m_InWorld = false;
    bool m_PoseWrittenAsleep = false;  // the resting pose is on the transform already
    RigidbodyConstraints m_Constraints = RigidbodyConstraints::None;
    std::uint32_t m_SyncedPoseVersion = 0;
    Vector3 m_VelocityBeforeStep{0.0f};
};

}  // namespace engine
