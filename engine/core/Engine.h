#pragma once

// The engine's core in one include, for game code: objects, components, the loop and services,
// with the free functions that game code calls the way it would in any engine.
#include "engine/core/Action.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

inline GameObject& Instantiate(const ObjectTemplate& t, Transform* parent = nullptr) {
    return Runtime::Current().Instantiate(t, parent);
}
inline void Destroy(GameObject& object) {
    Runtime::Current().Destroy(object);
}
inline void Destroy(Component& component) {
    Runtime::Current().Destroy(component);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().DontDestroyOnLoad(object);
}
template <class T>
[[nodiscard]] T* FindObjectOfType() {
    return Runtime::Current().FindObjectOfType<T>();
}
inline SceneManager& Scenes() {
    return Runtime::Current().sceneManager();
}

}  // namespace engine
