#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

// Base of the services of which exactly one instance may exist in a world. The first instance to
// be created (or found by the first access) is registered in the current world; a later one
// destroys its own object.
template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    // The registered instance; searches for an active one when none is registered yet.
    [[nodiscard]] static T* Instance() {
        engine::Ref<T>& instance = Registered();
        if (!instance) instance = engine::FindObjectOfType<T>();
        if (!instance) {
            engine::Debug::LogWarning("Instance Access Failed");
            return nullptr;
        }
        return instance.Get();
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
        engine::Ref<T>& instance = Registered();
        if (!instance) {
            instance = self;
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

    struct Registration {
        engine::Ref<T> instance;
    };
    [[nodiscard]] static engine::Ref<T>& Registered() { return engine::World::Current().Get<Registration>().instance; }
};

}  // namespace game
