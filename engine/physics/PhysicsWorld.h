#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;
class Runtime;

// The runtime's rigid-body simulation: one Bullet dynamics world, stepped at a fixed rate from
// the scaled frame time, and the bridge between its bodies and the objects' transforms.
//
// Each step:
//   - kinematic bodies and static colliders take their transforms' world pose;
//   - a dynamic body whose transform was assigned since the last step is moved there;
//   - Bullet steps;
//   - dynamic bodies write their pose to their transforms;
//   - pairs that touch now but did not at the previous step are reported through
//     OnCollisionEnter to every component of both objects, after the step, so handlers may
//     change the world freely. Disabled behaviours hear it too, so that a contact can switch one
//     on; destroyed components, inactive objects and disabled colliders are skipped, and so is a
//     contact whose other side went away since the step.
// Each scene gets a fresh Bullet world (Bullet replays are only bit-identical in fresh worlds);
// bodies kept across the switch move into the new one.
class PhysicsWorld final : public Subsystem {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // More steps than this in one frame are dropped: the game slows down instead of stalling.
    static constexpr int kMaxStepsPerTick = 5;
    // Contact points farther apart than this do not count as touching.
    static constexpr float kContactDistance = 0.005f;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The runtime's physics world, created on first use.
    [[nodiscard]] static PhysicsWorld& Of(Runtime& runtime);

    [[nodiscard]] Vector3 gravity() const noexcept;
    void SetGravity(const Vector3& gravity);

    // Bullet steps taken since this subsystem was created.
    [[nodiscard]] std::int64_t stepCount() const noexcept;

    void FixedUpdate(float scaledDeltaTime) override;
    void OnSceneUnloaded() override;

private:
    friend class Rigidbody;
    friend class Collider;
    struct Impl;

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddStatic(Collider& collider);
    void RemoveStatic(Collider& collider);
    void EraseFromBullet(Rigidbody& body);
    void InsertIntoBullet(Rigidbody& body);
    // Files a body that stays in Bullet anew after a change of shape, mass or the kinematic flag,
    // which Bullet otherwise reads only on insertion. Its pairs are dropped and found again, as
    // an insertion would, without taking it out: a removal and re-insertion allocates a new
    // broadphase proxy each time, and bottles change like this at every pickup and throw.
    void RefileInBullet(Rigidbody& body);

    void Step();
    void CollectContacts();
    void DeliverContacts();
    void RecreateBulletWorld();

    std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
