/*
 * Wraps one Bullet body and keeps it in agreement with the object's transform, its colliders and
 * its own settings. Around a physics step, BeforeStep carries an assigned pose into Bullet and
 * AfterStep writes the simulated pose back; m_SyncedPoseVersion tells the two directions apart.
 * Colliders attach and detach themselves, which rebuilds the collision shape and shares the mass
 * out again. Changes of shape or of the kinematic flag go through ChangeFiling, so that a body
 * already in the world is filed anew after them.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using bullet::ToBullet;
using bullet::ToEngine;

namespace {

// One factor per axis, 0 for a frozen one: FreezePositionX alone gives (0, 1, 1), and Bullet
// scales forces and impulses by it.
btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasAll(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            HasAll(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            HasAll(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasAll(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            HasAll(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            HasAll(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

}  // namespace

Rigidbody::Rigidbody() : m_World(&PhysicsWorld::Of(Runtime::Current())) {
    // The body exists from the start, so colliders can join it and setters can reach it before
    // the component is awoken.
    m_Shape = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(m_Mass, nullptr, m_Shape.get());
    m_Body = std::make_unique<btRigidBody>(info);
    // PhysicsWorld casts this pointer back to Component*, so it must be stored as exactly that
    // type.
    m_Body->setUserPointer(static_cast<Component*>(this));
    ApplyMassProperties();
}

Rigidbody::~Rigidbody() {
    if (m_InWorld) m_World->RemoveBody(*this);
    // Colliders still attached must forget this body, or their later Teardown would call into a
    // destroyed object.
    for (Collider* c : m_Colliders) c->m_Body = nullptr;
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogWarning("Rigidbody on '{}': the mass must be positive and finite, {} is ignored", name(),
                          mass);
        return;
    }
    m_Mass = mass;
    ApplyMassProperties();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (value == m_IsKinematic) return;
    m_IsKinematic = value;
    // Takes over a pending transform assignment as a jump, so that the refiling below works with
    // the current pose and no kinematic velocity is derived from the move.
    if (transform().poseVersion() != m_SyncedPoseVersion) TeleportToTransform();
    ChangeFiling([this] {
        const int flags = m_Body->getCollisionFlags();
        m_Body->setCollisionFlags(m_IsKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                                : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        ApplyMassProperties();
        // The switch leaves the body at rest, and SetVelocity and AddForce do nothing while it is
        // kinematic, so a caller that throws it must set the velocity after this call.
        ResetVelocities();
    });
    // A kinematic body must never sleep, or it would stop following its transform.
    if (m_IsKinematic) {
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // activate alone cannot leave DISABLE_DEACTIVATION, so the state is forced first; activate
        // then also resets the sleep timer.
        m_Body->forceActivationState(ACTIVE_TAG);
        m_Body->activate(true);
    }
    m_PoseWrittenAsleep = false;
}

void Rigidbody::SetUseGravity(bool value) {
    if (value == m_UseGravity) return;
    m_UseGravity = value;
    ApplyGravity();
    m_Body->activate(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    m_Constraints = constraints;
    ApplyFactors();
    m_Body->activate(true);
}

void Rigidbody::SetFreezeRotation(bool value) {
    SetConstraints(value ? m_Constraints | RigidbodyConstraints::FreezeRotation
                         : m_Constraints & ~RigidbodyConstraints::FreezeRotation);
}

namespace {

bool AcceptFactor(const Rigidbody& body, float value, const char* what) {
    if (std::isfinite(value) && value >= 0.0f) return true;
    Debug::LogWarning("Rigidbody on '{}': the {} must be finite and not negative, {} is ignored", body.name(),
                      what, value);
    return false;
}

}  // namespace

void Rigidbody::SetDrag(float drag) {
    if (!AcceptFactor(*this, drag, "drag")) return;
    m_Drag = drag;
    // Bullet's damping is the share lost per second, so it must stay below 1.
    m_Body->setDamping(std::min(m_Drag, 0.99f), std::min(m_AngularDrag, 0.99f));
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!AcceptFactor(*this, drag, "angular drag")) return;
    m_AngularDrag = drag;
    // setDamping takes both values, so the linear one is passed again. An angular drag of 5 is
    // kept in m_AngularDrag but reaches Bullet as 0.99.
    m_Body->setDamping(std::min(m_Drag, 0.99f), std::min(m_AngularDrag, 0.99f));
}

void Rigidbody::SetRollingFriction(float friction) {
    if (!AcceptFactor(*this, friction, "rolling friction")) return;
    m_RollingFriction = friction;
    m_Body->setRollingFriction(friction);
    m_Body->setSpinningFriction(friction);
}

Vector3 Rigidbody::velocity() const {
    return ToEngine(m_Body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (m_IsKinematic) return;
    // Bullet applies the factors to forces and impulses only, not to an assigned velocity.
    m_Body->setLinearVelocity(ToBullet(velocity) * m_Body->getLinearFactor());
    m_Body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return ToEngine(m_Body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (m_IsKinematic) return;
    m_Body->setAngularVelocity(ToBullet(angularVelocity) * m_Body->getAngularFactor());
    m_Body->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (m_IsKinematic) return;
    // A sleeping body would drop the push.
    m_Body->activate(true);
    const btVector3 f = ToBullet(force);
    // Bullet divides by the mass, so the two modes that ignore it multiply by it first. For a mass
    // of 2 and a vector of length 3, Force accelerates by 1.5 m/s² and Acceleration by 3 m/s²,
    // while Impulse adds 1.5 m/s and VelocityChange 3 m/s at once.
    switch (mode) {
        case ForceMode::Force:
            m_Body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            m_Body->applyCentralForce(f * m_Mass);
            break;
        case ForceMode::Impulse:
            m_Body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            m_Body->applyCentralImpulse(f * m_Mass);
            break;
    }
}

bool Rigidbody::IsSleeping() const {
    return m_Body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (!m_IsKinematic) m_Body->activate(true);
}

void Rigidbody::Awake() {
    // Colliders enabled before this body existed are static; they join it now.
    const auto& components = gameObject().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        auto* collider = dynamic_cast<Collider*>(components[i].get());
        // Colliders without a static object are either disabled or already attached. For the
        // others, Build finds this body and attaches to it.
        if (collider == nullptr || collider->m_Static == nullptr) continue;
        collider->Teardown();
        collider->Build();
    }
}

void Rigidbody::OnEnable() {
    // The pose comes before the insertion, because Bullet computes the broadphase box from it
    // there.
    TeleportToTransform();
    m_World->AddBody(*this);
    m_InWorld = true;
    if (m_IsKinematic) {
        m_Body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        m_Body->forceActivationState(ACTIVE_TAG);
        m_Body->activate(true);
    }
}

void Rigidbody::OnDisable() {
    if (m_InWorld) m_World->RemoveBody(*this);
    m_InWorld = false;
    ResetVelocities();
    m_Body->clearForces();
}

void Rigidbody::OnDestroy() {
    // The colliders outlive this body as static ones, unless they are going too.
    while (!m_Colliders.empty()) {
        Collider* collider = m_Colliders.back();
        // Teardown takes the collider out of m_Colliders through DetachCollider, which is what
        // ends this loop. Build must not find this body again, or the collider would rejoin and
        // the loop would go on.
        collider->Teardown();
        if (collider->isActiveAndEnabled()) collider->Build();
    }
}

// The order of m_Colliders is also the order of the compound's children, which ColliderAt relies
// on.
void Rigidbody::AttachCollider(Collider& collider) {
    m_Colliders.push_back(&collider);
    RebuildShape();
}

// Must run while the collider's shape still exists: the body may point straight at that shape
// until RebuildShape replaces it.
void Rigidbody::DetachCollider(Collider& collider) {
    std::erase(m_Colliders, &collider);
    RebuildShape();
}

Collider* Rigidbody::ColliderAt(int childIndex) const noexcept {
    if (m_Colliders.empty()) return nullptr;
    // A shape used without the compound has no child index, so the front collider, then the only
    // one, stands for the contact.
    if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= m_Colliders.size())
        return m_Colliders.front();
    return m_Colliders[static_cast<std::size_t>(childIndex)];
}

void Rigidbody::RebuildShape() {
    ChangeFiling([this] {
        while (m_Shape->getNumChildShapes() > 0) {
            m_Shape->removeChildShapeByIndex(m_Shape->getNumChildShapes() - 1);
        }
        // One centred collider is used as it is: Bullet then takes its pooled convex path, with no
        // compound bookkeeping to allocate each time a new pair of objects starts to overlap.
        if (m_Colliders.size() == 1 && m_Colliders.front()->scaledCenter() == Vector3(0.0f)) {
            m_Body->setCollisionShape(m_Colliders.front()->m_Shape.get());
        } else {
            // Without colliders this leaves an empty compound, and the filter chosen on refiling
            // lets the body meet nothing.
            for (const Collider* c : m_Colliders) {
                m_Shape->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(c->scaledCenter())),
                                       c->m_Shape.get());
            }
            // Adding a child only widens the compound's box; this shrinks it again after children
            // were removed.
            m_Shape->recalculateLocalAabb();
            m_Body->setCollisionShape(m_Shape.get());
        }
        ApplyMassProperties();
    });
    if (!m_IsKinematic) m_Body->activate(true);
}

void Rigidbody::ApplyMassProperties() {
    if (m_IsKinematic) {
        m_Body->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        // Mass is shared by volume; each collider adds its own inertia about its centre plus the
        // parallel-axis term, taking the object's axes as the principal ones.
        float totalVolume = 0.0f;
        for (const Collider* c : m_Colliders) totalVolume += c->m_Volume;
        btVector3 inertia(0, 0, 0);
        for (const Collider* c : m_Colliders) {
            // With a mass of 2 and volumes 1 and 3, the colliders get 0.5 and 1.5. If the first
            // sits at (0, 1, 0), its parallel-axis term adds (0.5, 0, 0.5). Offsets count from the
            // object's origin, which Bullet takes as the centre of mass. When the volumes add up
            // to zero, the colliders share equally.
            const float share =
                totalVolume > 0.0f ? c->m_Volume / totalVolume : 1.0f / float(m_Colliders.size());
            const float m = m_Mass * share;
            btVector3 local(0, 0, 0);
            c->m_Shape->calculateLocalInertia(m, local);
            const Vector3 d = c->scaledCenter();
            inertia +=
                local + m * btVector3(d.y * d.y + d.z * d.z, d.x * d.x + d.z * d.z, d.x * d.x + d.y * d.y);
        }
        // With no collider the inertia is zero, which Bullet treats as infinite: the body moves,
        // but no torque turns it.
        m_Body->setMassProps(m_Mass, inertia);
    }
    m_Body->updateInertiaTensor();
    ApplyFactors();
    // Comes after setMassProps, because setGravity stores a force worked out from the mass.
    ApplyGravity();
}

void Rigidbody::ApplyFactors() {
    m_Body->setLinearFactor(LinearFactor(m_Constraints));
    m_Body->setAngularFactor(AngularFactor(m_Constraints));
    // The factors do not touch motion already there: with X frozen, a velocity of (3, -1, 0)
    // becomes (0, -1, 0) here.
    m_Body->setLinearVelocity(m_Body->getLinearVelocity() * m_Body->getLinearFactor());
    m_Body->setAngularVelocity(m_Body->getAngularVelocity() * m_Body->getAngularFactor());
}

void Rigidbody::ApplyGravity() {
    // Bullet overwrites a body's gravity with the world's on insertion unless told not to.
    const int flags = m_Body->getFlags();
    m_Body->setFlags(m_UseGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    m_Body->setGravity(m_UseGravity ? ToBullet(m_World->gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::ResetVelocities() {
    const btVector3 zero(0, 0, 0);
    m_Body->setLinearVelocity(zero);
    m_Body->setAngularVelocity(zero);
    m_Body->setInterpolationLinearVelocity(zero);
    m_Body->setInterpolationAngularVelocity(zero);
    m_VelocityBeforeStep = Vector3(0.0f);
}

void Rigidbody::TeleportToTransform() {
    const btTransform pose = bullet::WorldPose(transform());
    m_Body->setWorldTransform(pose);
    // Also the previous pose, so that Bullet sees a jump and not a very fast motion.
    m_Body->setInterpolationWorldTransform(pose);
    m_SyncedPoseVersion = transform().poseVersion();
    m_PoseWrittenAsleep = false;
    if (!m_IsKinematic) m_Body->activate(true);
}

template <class Change>
void Rigidbody::ChangeFiling(Change&& change) {
    // The change runs first, since refiling reads the new shape and flags. Outside the world
    // nothing is refiled: AddBody reads them on insertion.
    change();
    if (m_InWorld) m_World->RefileInBullet(*this);
}

void Rigidbody::BeforeStep() {
    if (transform().poseVersion() == m_SyncedPoseVersion) {
        // Kept because solving contacts alters the velocity during the step, while collisions
        // report the one from before it.
        m_VelocityBeforeStep = velocity();
        return;
    }
    if (m_IsKinematic) {
        // Only the target pose: Bullet derives the kinematic velocity from the previous one.
        m_Body->setWorldTransform(bullet::WorldPose(transform()));
        m_SyncedPoseVersion = transform().poseVersion();
    } else {
        TeleportToTransform();
    }
    m_VelocityBeforeStep = velocity();
}

void Rigidbody::AfterStep() {
    if (m_IsKinematic) return;
    const bool awake = m_Body->isActive();
    // A body that falls asleep writes its pose one last time; later steps return here until it
    // wakes or is teleported.
    if (!awake && m_PoseWrittenAsleep) return;
    const btTransform& pose = m_Body->getWorldTransform();
    transform().SetPositionAndRotation(ToEngine(pose.getOrigin()), ToEngine(pose.getRotation()));
    // Read after the write, or BeforeStep would take the body's own pose for an assignment and
    // teleport it at the next step.
    m_SyncedPoseVersion = transform().poseVersion();
    m_PoseWrittenAsleep = !awake;
}

}  // namespace engine
