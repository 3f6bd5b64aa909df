#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::ToBullet;

Collider::Collider() = default;

Collider::~Collider() {
    // OnDisable has normally torn everything down; this covers a collider that never got it.
    Teardown();
}

void Collider::SetCenter(const Vector3& center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Debug::LogWarning("Collider on '{}': the centre must be finite; the change is ignored", name());
        return;
    }
    m_Center = center;
    ShapeChanged();
}

bool Collider::AcceptDimension(float value, const char* what) const {
    if (std::isfinite(value) && value >= 0.0f) return true;
    Debug::LogWarning("Collider on '{}': the {} must be finite and not negative, {} is ignored", name(), what,
                      value);
    return false;
}

void Collider::OnEnable() {
    Build();
}

void Collider::OnDisable() {
    Teardown();
}

void Collider::ShapeChanged() {
    const bool live = IsLive();
    Teardown();
    m_Shape.reset();  // the next Build reads the new dimensions
    if (live) Build();
}

void Collider::Build() {
    if (m_World == nullptr) m_World = &PhysicsWorld::Of(Runtime::Current());
    const Vector3 scale = transform().lossyScale();
    // A collider switched off and on again at the same scale keeps its shape: bottles are, at
    // every pickup and throw.
    if (m_Shape == nullptr || scale != m_BuiltScale) {
        Shape built = BuildShape(glm::abs(scale));
        m_Shape = std::move(built.shape);
        m_Volume = built.volume;
        m_BuiltScale = scale;
    }
    m_ScaledCenter = m_Center * scale;

    if (Rigidbody* body = GetComponent<Rigidbody>()) {
        m_Body = body;
        body->AttachCollider(*this);
        return;
    }
    if (GetComponentInParent<Rigidbody>() != nullptr) {
        // It would be a static obstacle moving with the body and colliding with it.
        Debug::LogWarning("Collider on '{}' is static: colliders join a Rigidbody on their own object only",
                          name());
    }
    m_Static = std::make_unique<btCollisionObject>();
    m_Static->setCollisionShape(m_Shape.get());
    m_Static->setUserPointer(static_cast<Component*>(this));
    ApplyPose();
    m_World->AddStatic(*this);
}

void Collider::Teardown() {
    if (m_Body != nullptr) {
        Rigidbody* body = m_Body;
        m_Body = nullptr;
        body->DetachCollider(*this);
    }
    if (m_Static != nullptr) {
        m_World->RemoveStatic(*this);
        m_Static.reset();
    }
}

void Collider::BeforeStep() {
    if (transform().poseVersion() != m_SyncedPoseVersion) ApplyPose();
}

void Collider::ApplyPose() {
    m_SyncedPoseVersion = transform().poseVersion();
    btTransform pose = bullet::WorldPose(transform());
    pose.setOrigin(pose(ToBullet(m_ScaledCenter)));
    m_Static->setWorldTransform(pose);
    m_Static->setInterpolationWorldTransform(pose);
}

}  // namespace engine
