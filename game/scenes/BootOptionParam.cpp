#include "game/scenes/BootOptionParam.h"

#include <fmt/format.h>

#include "engine/core/AssetReader.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace game {

BootOptionParam BootOptionParam::Read(const nlohmann::json& document, const std::string& file) {
    engine::AssetReader r(document, file);
    BootOptionParam p;
    // Whether a scene answers to the name is checked at boot, once every scene is registered.
    r.Read("m_ReleaseSceneName", p.m_ReleaseSceneName);
    if (p.m_ReleaseSceneName.empty()) r.Fail("m_ReleaseSceneName", "must name the scene that follows boot");
    // An entry scene forwards to this name again: the game would go round for ever, never playing.
    for (const char* entry : {kBootSceneName, kDebugSceneName}) {
        if (p.m_ReleaseSceneName == entry)
            r.Fail("m_ReleaseSceneName",
                   fmt::format("must name the scene that follows boot, not the entry scene \"{}\" itself",
                               entry));
    }
    r.Read("m_DebugSceneName", p.m_DebugSceneName);
    r.RejectUnknownKeys();
    return p;
}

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
