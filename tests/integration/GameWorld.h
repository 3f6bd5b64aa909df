#pragma once

#include <filesystem>
#include <functional>

#include "app/AutoplayBot.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "game/battle/CharaController.h"
#include "game/battle/MainGameScene.h"
#include "game/data/GameTemporaryParam.h"
#include "game/framework/Startup.h"
#include "support/TestWorld.h"

namespace integration_test {

// The whole game headless, started as the app starts it: the content registered, the shipped
// assets loaded, the match record at the app's first choices and the "Startup" services alive.
// Scenes are then opened by name and played frame by frame, by a bot or by the test.
class GameWorld {
public:
    // A data folder other than the world's own is used from before the save data loads.
    explicit GameWorld(const std::filesystem::path& dataDir = {})
        : assets(Prepare(dataDir)), record(assets.gameTemporaryParam()) {
        record.ResetToFirstChoices();
        game::StartupAccess::Initialize();
    }

    void Open(const char* scene) {
        world.runtime().sceneManager().LoadScene(scene);
        world.runtime().FlushEndOfFrame();
    }
    [[nodiscard]] const std::string& ActiveScene() {
        return world.runtime().sceneManager().GetActiveScene().name();
    }

    // Frames with the bot playing (it looks and feeds input before each), until the condition
    // holds; false if it never does within the frames.
    bool PlayUntil(app::AutoplayBot& bot, const std::function<bool()>& condition, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            bot.Update();
            world.Step();
        }
        return condition();
    }

    [[nodiscard]] game::MainGameScene* Scene() const {
        return engine::FindObjectOfType<game::MainGameScene>();
    }
    // The main game scene with its result screen open.
    [[nodiscard]] bool IsResultShown() const {
        const game::MainGameScene* scene = Scene();
        return scene != nullptr && scene->CurrState() == game::MainGameScene::State::Result &&
               !scene->m_ResultUI->IsEnd();
    }
    [[nodiscard]] game::CharaController& Chara(std::size_t index) const {
        return *Scene()->m_CharaController.at(index);
    }

    testing_support::TestWorld world;  // first: the rest lives in its runtime
    content::ParameterAssets& assets;
    game::GameTemporaryParam& record;

private:
    static content::ParameterAssets& Prepare(const std::filesystem::path& dataDir) {
        if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
        content::RegisterContent();
        return content::ParameterAssets::Load();
    }
};

}  // namespace integration_test
