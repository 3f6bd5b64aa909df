#pragma once

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;

// A piece of behaviour or data attached to a game object. The engine drives the lifecycle:
//   Awake     once, when the component is created (after a template or scene recipe has run);
//   OnEnable  whenever it becomes active and enabled, OnDisable when it stops being so;
//   Start     once, in the first frame's start pass in which it is active and enabled, before its
//             first Update. A component created during a frame is started in the next frame;
//   Update    once per frame while active and enabled, in creation order;
//   OnDestroy at the end of the frame in which it, or its object, was destroyed.
class Component : public Object {
public:
    [[nodiscard]] GameObject& gameObject() const noexcept { return *m_GameObject; }
    [[nodiscard]] Transform& transform() const noexcept;

    // The component's own switch; only behaviours can be disabled.
    [[nodiscard]] virtual bool enabled() const noexcept { return true; }
    [[nodiscard]] bool isActiveAndEnabled() const noexcept;

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren() const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    // Event hooks, called by the engine's subsystems. Pointer events have none here: a component
    // takes them by inheriting the IPointer*Handler interfaces, so that a stray override cannot
    // compile without one.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnParticleSystemStopped() {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

    // Behaviour calls this when its enabled flag changes.
    void RefreshEnabledState();

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* m_GameObject = nullptr;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnableNotified = false;  // OnEnable was called and OnDisable not yet
};

}  // namespace engine
