#include "content/BootScenes.h"

#include "content/ParameterAssets.h"
#include "engine/core/Engine.h"
#include "game/analytics/FacebookSdkInitialize.h"
#include "game/analytics/GameAnalyticsInitialize.h"
#include "game/scenes/BootScene.h"
#include "game/scenes/DebugScene.h"

namespace content {

void RegisterBootScenes() {
    engine::SceneManager& scenes = engine::Scenes();
    scenes.Register(kBootSceneName, [] {
        engine::Runtime& runtime = engine::Runtime::Current();
        const ParameterAssets& assets = ParameterAssets::Shared();
        // The analytics hooks come first, so the app counts as started before boot moves on.
        engine::GameObject& analytics = runtime.CreateGameObject("Analytics");
        analytics.AddComponent<game::FacebookSdkInitialize>();
        analytics.AddComponent<game::GameAnalyticsInitialize>();
        runtime.CreateGameObject("BootScene").AddComponent<game::BootScene>().m_BootOptionParam =
            &assets.bootOptionParam();
    });
    // Development runs start here, and stay out of the analytics.
    scenes.Register(kDebugSceneName, [] {
        const ParameterAssets& assets = ParameterAssets::Shared();
        engine::Runtime::Current()
            .CreateGameObject("DebugScene")
            .AddComponent<game::DebugScene>()
            .m_BootOptionParam = &assets.bootOptionParam();
    });
}

}  // namespace content
