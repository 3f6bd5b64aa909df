/*
 * Ties components to their owning object and spreads activity changes down the transform tree,
 * with the Runtime turning each change into component notifications.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : Object(std::move(name)), m_Transform(std::move(transform)) {
    m_Transform->m_GameObject = this;
    m_Transform->SetName(this->name());
}

GameObject::~GameObject() {
    // Components go first, newest first, then the transform they may still point at.
    while (!m_Components.empty()) m_Components.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.m_GameObject = this;
    ref.SetName(name());
    m_Components.push_back(std::move(component));
    // Registration comes last because it may awaken the component at once, and Awake may use its
    // owner, name and siblings.
    Runtime::Current().RegisterComponent(ref);
}

void GameObject::SetActive(bool value) {
    if (m_ActiveSelf == value) return;
    m_ActiveSelf = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_Transform->parent();
    const bool value = m_ActiveSelf && (parent == nullptr || parent->gameObject().activeInHierarchy());
    // An unchanged value ends the walk, since descendants depend on it alone from above:
    // activating a child under an inactive parent notifies nobody.
    if (value == m_ActiveInHierarchy) return;
    // Stored before anything is notified, because components and children read this flag to work
    // out their own state.
    m_ActiveInHierarchy = value;
    Runtime& runtime = Runtime::Current();
    // Index loops: an OnEnable may add components or children.
    for (std::size_t i = 0; i < m_Components.size(); ++i) runtime.RefreshEnabledState(*m_Components[i]);
    const auto& children = m_Transform->children();
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
