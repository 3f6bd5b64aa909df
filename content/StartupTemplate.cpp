#include "content/StartupTemplate.h"

#include "content/ParameterAssets.h"
#include "content/ScreenFadeOverlay.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EffectManager.h"
#include "game/framework/FadeManager.h"
#include "game/framework/Startup.h"
#include "game/input/ButtonManager.h"

namespace content {

void RegisterStartupTemplate() {
    engine::Resources::Register(
        game::Startup::kTemplateName,
        engine::ObjectTemplate(
            game::Startup::kTemplateName, [](engine::Transform* parent) -> engine::GameObject& {
                // Read before anything is built: the services need the loaded tables.
                ParameterAssets& assets = ParameterAssets::Shared();

                engine::GameObject& root = engine::Runtime::Current().CreateGameObject("Startup", parent);
                root.AddComponent<game::Startup>().m_IsDontDestory = true;
                // On the root: only a root object can be kept across scenes.
                root.AddComponent<game::SaveDataManager>().m_IsDontDestory = true;
                // Menus in every scene share it, so that one press owner holds app-wide.
                root.AddComponent<game::ButtonManager>().m_IsDontDestory = true;

                auto& audio = root.AddComponent<game::AudioManager>();
                audio.m_IsDontDestory = true;
                audio.m_SEParam = &assets.seParam();
                audio.m_AudioSource = &root.AddComponent<engine::AudioSource>();

                auto& effects = root.AddComponent<game::EffectManager>();
                effects.m_IsDontDestory = true;
                effects.m_EffectParam = &assets.effectParam();

                // Kept alive so that a scene that ends covered hands the cover to the next one;
                // created before its overlay, so the overlay shows this frame's progress.
                root.AddComponent<game::FadeManager>().m_IsDontDestory = true;
                BuildScreenFadeOverlay(root.transform());
                return root;
            }));
}

}  // namespace content
