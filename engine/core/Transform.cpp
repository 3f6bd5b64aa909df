/*
 * Keeps each transform's local pose and its place in the hierarchy, and derives world values by
 * walking up the parent chain. Setters store local values, converting world input through the
 * parent first, and then call NotifyChanged, which raises the pose version throughout the subtree.
 * That version is what invalidates the cached localToWorldMatrix, so code that writes a pose field
 * or m_Parent directly must notify afterwards. Transforms without a parent are listed in the
 * current Runtime's roots, which Siblings hides from the reordering code.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform::~Transform() = default;

// Raises the version before calling the hook, so a matrix read inside OnTransformChanged is
// already recomputed. Parents are notified before their children, and the cost grows with the size
// of the subtree.
void Transform::NotifyChanged() {
    ++m_PoseVersion;
    OnTransformChanged();
    for (Transform* child : m_Children) child->NotifyChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
    m_LocalPosition = p;
    NotifyChanged();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    m_LocalRotation = NormalizeRotation(q);
    NotifyChanged();
}

void Transform::SetLocalScale(const Vector3& s) {
    m_LocalScale = s;
    NotifyChanged();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // An ancestor's change also raises this version, so the parent needs no check of its own. The
    // flag covers the first call, when both versions are still 0 but nothing has been computed.
    if (m_HasLocalToWorld && m_LocalToWorldVersion == m_PoseVersion) return m_LocalToWorld;
    const Matrix4x4 local = glm::translate(Matrix4x4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                            glm::scale(Matrix4x4(1.0f), m_LocalScale);
    m_LocalToWorld = m_Parent ? m_Parent->localToWorldMatrix() * local : local;
    m_LocalToWorldVersion = m_PoseVersion;
    m_HasLocalToWorld = true;
    return m_LocalToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

Vector3 Transform::position() const {
    return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return m_Parent ? NormalizeRotation(m_Parent->rotation() * m_LocalRotation) : m_LocalRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    const Quaternion world = NormalizeRotation(q);
    // World rotation is parent * local, so the parent's inverse goes on the left to recover the
    // local part.
    SetLocalRotation(m_Parent ? glm::inverse(m_Parent->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies scales axis by axis up the chain and ignores rotation, so under rotated, unevenly
// scaled parents it only approximates the real world scale.
Vector3 Transform::lossyScale() const {
    return m_Parent ? m_Parent->lossyScale() * m_LocalScale : m_LocalScale;
}

std::vector<Transform*>& Transform::Siblings() const {
    return m_Parent ? m_Parent->m_Children : Runtime::Current().m_Roots;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_Parent) return;
    if (newParent != nullptr && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
    // These are derived through m_Parent, so they must be read before the link changes.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    // Siblings() follows m_Parent: this call must come before the assignment to get the old list,
    // and the one after it yields the new list.
    auto& oldSiblings = Siblings();
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    m_Parent = newParent;
    Siblings().push_back(this);

    if (worldPositionStays) {
        m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(worldPos) : worldPos;
        m_LocalRotation =
            m_Parent ? NormalizeRotation(glm::inverse(m_Parent->rotation()) * worldRot) : worldRot;
        // A world scale of 6 under a parent scale of 2 becomes a local 3. An axis where the
        // parent's scale is 0 keeps the world value, which avoids dividing by zero.
        const Vector3 parentScale = m_Parent ? m_Parent->lossyScale() : Vector3(1.0f);
        m_LocalScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                               parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                               parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    // The pose fields were written directly above, so the subtree is told once, after links and
    // pose agree.
    NotifyChanged();
    gameObject().RefreshActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? m_Children[static_cast<std::size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : m_Children) {
        if (child->gameObject().name() == childName) return child;
    }
    return nullptr;
}

Transform& Transform::root() noexcept {
    Transform* t = this;
    while (t->m_Parent != nullptr) t = t->m_Parent;
    return *t;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The range is taken after removal: among 4 siblings the last place is 3, so the 4 that
    // SetAsLastSibling passes is clamped to 3.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), this);
    NotifyChanged();
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

// The walk starts at this transform, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const noexcept {
    for (const Transform* t = this; t != nullptr; t = t->m_Parent) {
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
