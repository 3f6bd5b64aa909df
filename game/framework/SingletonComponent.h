#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {

// Base of the services of which exactly one instance may exist. The first instance to be created
// (or found by the first access) is registered; a later one destroys its own object.
template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    // The registered instance; searches for an active one when none is registered yet.
    [[nodiscard]] static T* Instance() {
        if (!s_Instance) s_Instance = engine::FindObjectOfType<T>();
        if (!s_Instance) {
            engine::Debug::LogWarning("Instance Access Failed");
            return nullptr;
        }
        return s_Instance.Get();
    }

    // Authored
    bool m_IsDontDestory = false;  // シーンを跨いでも破棄しない設定にするか

protected:
    SingletonComponent() = default;

    // Subclasses that extend the creation step call this first.
    void Awake() override {
        CheckInstance();
        DontDestroyCheck();
    }

    // Registers or rejects this instance; true when this is the registered instance.
    bool CheckInstance() {
        T* self = static_cast<T*>(this);
        if (!s_Instance) {
            s_Instance = self;
            return true;
        }
        if (Instance() == self) return true;
        engine::Debug::Log("dest " + gameObject().name());
        engine::Destroy(gameObject());
        return false;
    }

private:
    void DontDestroyCheck() {
        if (m_IsDontDestory) engine::DontDestroyOnLoad(gameObject());
    }

    static inline engine::Ref<T> s_Instance;
};

}  // namespace game
