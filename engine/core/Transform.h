#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// World values are computed from the parent chain when asked for.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local pose.
    [[nodiscard]] const Vector3& localPosition() const noexcept { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& p);
    [[nodiscard]] const Quaternion& localRotation() const noexcept { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& q);  // normalised first
    [[nodiscard]] Vector3 localEulerAngles() const { return QuaternionToEuler(m_LocalRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }
    [[nodiscard]] const Vector3& localScale() const noexcept { return m_LocalScale; }
    void SetLocalScale(const Vector3& s);

    // World pose.
    [[nodiscard]] Vector3 position() const;
    void SetPosition(const Vector3& p);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(const Quaternion& q);  // normalised first
    [[nodiscard]] Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
    [[nodiscard]] Vector3 TransformPoint(const Vector3& p) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& p) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3(1, 0, 0); }

    // Hierarchy.
    [[nodiscard]] Transform* parent() const noexcept { return m_Parent; }
    // Re-parents; keeps the world pose when worldPositionStays, else the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return m_Children; }
    [[nodiscard]] int childCount() const noexcept { return static_cast<int>(m_Children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] Transform* Find(std::string_view childName) const;
    [[nodiscard]] Transform& root() noexcept;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const Transform& other) const noexcept;
    // Room for this many children, so that parenting pooled objects here in play allocates nothing.
    void ReserveChildren(std::size_t count) { m_Children.reserve(count); }

    // Bumped whenever the world pose may have changed (own pose, an ancestor's, or the parent);
    // lets subsystems such as physics notice an assignment cheaply.
    [[nodiscard]] std::uint32_t poseVersion() const noexcept { return m_PoseVersion; }

protected:
    // Called after the pose of this transform or of an ancestor changed, or its parent did.
    virtual void OnTransformChanged() {}

private:
    friend class Runtime;
    void NotifyChanged();
    // The list of siblings this transform lives in: its parent's children or the roots.
    std::vector<Transform*>& Siblings() const;

    Vector3 m_LocalPosition{0.0f};
    Quaternion m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_LocalScale{1.0f};
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    std::uint32_t m_PoseVersion = 0;
    // localToWorldMatrix as last computed, while the pose version is the one it was computed at:
    // a frame asks for the same unmoved transforms' matrices many times over.
    mutable Matrix4x4 m_LocalToWorld{1.0f};
    mutable std::uint32_t m_LocalToWorldVersion = 0;
    mutable bool m_HasLocalToWorld = false;
};

}  // namespace engine
