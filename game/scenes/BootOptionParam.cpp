#include "game/scenes/BootOptionParam.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace game {

const std::string& BootOptionParam::GetFirstSceneTransitionDestination() const noexcept {
    return m_ReleaseSceneName;
}

void ChangeToFirstScene(const BootOptionParam* options) {
    if (options == nullptr) {
        engine::Debug::LogError("Boot options are not set; the first scene cannot be loaded");
        return;
    }
    const std::string& name = options->GetFirstSceneTransitionDestination();
    if (!engine::Scenes().IsRegistered(name)) {
        engine::Debug::LogError("BootOptionParam.m_ReleaseSceneName: no scene is registered as \"{}\"", name);
        return;
    }
    engine::Scenes().LoadScene(name);
}

}  // namespace game
