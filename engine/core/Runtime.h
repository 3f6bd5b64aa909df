#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"

namespace engine {

// Owns every game object and the world they live in, and runs the frame loop. One Runtime exists
// at a time on a thread (the app has one, each test makes its own, two threads may run one each);
// engine code reaches it through Runtime::Current().
//
// Tick(dt) runs one frame:
//   1. subsystems' PreUpdate (input, pointer events)
//   2. subsystems' FixedUpdate with the scaled frame time (physics)
//   3. Start for components not yet started, then Update, both in creation order
//   4. subsystems' LateUpdate (animation, particles)
//   5. deferred destruction, then a requested scene load
//   6. subsystems' Render
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    [[nodiscard]] static Runtime& Current();
    [[nodiscard]] static bool HasCurrent() noexcept { return t_Current != nullptr; }

    void Tick(float realDeltaTime);

    // Objects.
    template <class TTransform = Transform>
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr) {
        return CreateWith(std::move(name), std::make_unique<TTransform>(), parent);
    }
    // Runs the template's recipe under the parent; the copy is awoken before this returns.
    GameObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
    // Destroys at the end of the frame; the object reads as destroyed at once.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Keeps a root object (and its subtree) alive across scene switches.
    void DontDestroyOnLoad(GameObject& object);

    [[nodiscard]] const std::vector<Transform*>& rootTransforms() const noexcept { return m_Roots; }
    [[nodiscard]] std::size_t componentCount() const noexcept { return m_Components.size(); }
    // The current Runtime's component set: changes whenever a component is created or freed, and
    // never repeats within the process (another Runtime, on this thread or another, never shows
    // an earlier value), so a cache of type searches knows when to search again.
    [[nodiscard]] static std::uint64_t componentSetVersion() noexcept {
        return t_Current != nullptr ? t_Current->m_ComponentSetVersion : 0;
    }

    // The first component of type T (in creation order) on an active object.
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        for (Component* c : m_Components) {
            if (c->IsDestroyed() || !c->gameObject().activeInHierarchy()) continue;
            if (auto* t = ComponentCast<T>(c)) return t;
        }
        return nullptr;
    }
    // Appends every component of type T in creation order; those on inactive objects too when asked.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : m_Components) {
            if (c->IsDestroyed() || (!includeInactive && !c->gameObject().activeInHierarchy())) continue;
            if (auto* t = ComponentCast<T>(c)) out.push_back(t);
        }
    }

    [[nodiscard]] SceneManager& sceneManager() noexcept { return m_SceneManager; }
    [[nodiscard]] World& world() noexcept { return *m_World; }

    // Subsystems.
    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        m_Subsystems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* GetSubsystem() const {
        for (const auto& s : m_Subsystems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // Components created while a scope is open are awoken, in creation order, when that scope
    // closes. Scene builders and Instantiate open one, so a recipe can set a component's authored
    // fields before its Awake runs.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Runtime& runtime);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Runtime& m_Runtime;
    };

    // Runs pending destruction and a requested scene load now (the end of frame does this).
    void FlushEndOfFrame();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    GameObject& CreateWith(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void RegisterComponent(Component& component);
    void Awaken(Component& component);
    void RefreshEnabledState(Component& component);
    void RetireTree(GameObject& object);
    void ProcessDestruction();
    static void FinishComponent(Component& c, bool& enableNotified, bool awoken);
    void UnloadSceneObjects();

    void ChangeComponentSet() noexcept;

    static constinit inline thread_local Runtime* t_Current = nullptr;

    // First, so that it outlives every object.
    std::unique_ptr<World> m_World;
    std::uint64_t m_ComponentSetVersion = 0;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    std::vector<Component*> m_Components;  // creation order; transforms excluded
    std::vector<Transform*> m_Roots;
    std::vector<GameObject*> m_PendingObjects;
    std::vector<Component*> m_PendingComponents;
    std::vector<std::vector<Component*>> m_ConstructionStack;
    std::vector<std::unique_ptr<Subsystem>> m_Subsystems;
    SceneManager m_SceneManager{*this};
    bool m_ShuttingDown = false;
};

}  // namespace engine
