#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;

// A node of the scene graph: a name, a tag, an active flag, one transform and its components.
// Created and owned by the Runtime; refer to it through Ref<GameObject>.
class GameObject final : public Object {
public:
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    ~GameObject() override;

    [[nodiscard]] Transform& transform() const noexcept { return *m_Transform; }

    [[nodiscard]] const std::string& tag() const noexcept { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const noexcept { return m_Tag == tag; }

    [[nodiscard]] bool activeSelf() const noexcept { return m_ActiveSelf; }
    [[nodiscard]] bool activeInHierarchy() const noexcept { return m_ActiveInHierarchy; }
    void SetActive(bool value);

    // Creates the component; it is awoken at once, or when the recipe being built has finished.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    // The first component of type T on this object or a descendant, skipping inactive objects.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const;
    // The nearest component of type T on this object or an ancestor.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const noexcept {
        return m_Components;
    }

private:
    friend class Runtime;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy for this subtree and sends OnEnable/OnDisable where it changed.
    void RefreshActiveInHierarchy();

    std::unique_ptr<Transform> m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    std::string m_Tag = "Untagged";
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_KeepAcrossScenes = false;
};

template <class T>
T* GameObject::GetComponent() const {
    if (auto* t = ComponentCast<T>(m_Transform.get())) return t;
    for (const auto& c : m_Components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
    if (!m_ActiveInHierarchy) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : m_Transform->children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = m_Transform.get(); t != nullptr; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    if (auto* t = ComponentCast<T>(m_Transform.get())) out.push_back(t);
    for (const auto& c : m_Components) {
        if (auto* t = ComponentCast<T>(c.get()); t != nullptr && !c->IsDestroyed()) out.push_back(t);
    }
    for (Transform* child : m_Transform->children()) {
        child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
T* Component::GetComponent() const {
    return m_GameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren() const {
    return m_GameObject->GetComponentInChildren<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return m_GameObject->GetComponentInParent<T>();
}

}  // namespace engine
