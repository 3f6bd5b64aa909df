/*
 * Runs the app's start-up in a test world, opens an entry scene and checks which scene it leads to
 * and whether analytics were started. Start-up is done in the fixture's constructor, so each test
 * only opens a scene, steps the world and reads the results from the scene manager, the local
 * analytics objects and the event file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/BootScenes.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/framework/Startup.h"
#include "game/scenes/GameSettingScene.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// The app's start-up in its order, then the entry scene the platform opens.
class BootScenesTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the world and both local analytics objects are
    // in place when start-up begins.
    BootScenesTest() {
        content::RegisterContent();
        content::ParameterAssets::Load();
        game::StartupAccess::Initialize();
    }

    void Open(const char* scene) {
        world.runtime().sceneManager().LoadScene(scene);
        // Ends the frame at once, so the requested scene is loaded before the first Step.
        world.runtime().FlushEndOfFrame();
    }

    [[nodiscard]] std::string ActiveScene() { return world.runtime().sceneManager().GetActiveScene().name(); }

    [[nodiscard]] std::vector<std::string> AppEventLines() const {
        std::vector<std::string> lines;
        // Read afresh on each call; if the file does not exist, the list is empty.
        std::ifstream in(world.dataDir() / engine::LocalAppEventsSdk::kFileName);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    TestWorld world;
    engine::LocalAppEventsSdk& appEvents = engine::Analytics::UseLocalAppEvents();
    engine::LocalGameAnalyticsSdk& gameAnalytics = engine::Analytics::UseLocalGameAnalytics();
};

TEST_F(BootScenesTest, BootStartsTheAnalyticsAndGoesToTheGameSettingScene) {
    // An empty scene under the target's name keeps the real setting screen out of this test.
    world.runtime().sceneManager().Register("GameSetting", [] {});
    Open(content::kBootSceneName);
    world.Step();
    EXPECT_EQ(ActiveScene(), "GameSetting") << "the save data was loaded by start-up";
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(appEvents.IsInitialized());
    // Comparing the whole list also catches an event sent twice.
    EXPECT_EQ(AppEventLines(), std::vector<std::string>{R"({"type":"activate_app"})"});
    EXPECT_TRUE(gameAnalytics.IsInitialized());
}

TEST_F(BootScenesTest, DebugEntryForwardsAndReportsNothing) {
    world.runtime().sceneManager().Register("GameSetting", [] {});
    Open(content::kDebugSceneName);
    world.Step();
    EXPECT_EQ(ActiveScene(), "GameSetting");
    EXPECT_FALSE(appEvents.IsInitialized());
    EXPECT_FALSE(gameAnalytics.IsInitialized());
}

// The content registers the setting screen, so boot reaches the real one (a missing release
// scene is reported by BootScene's own tests).
TEST_F(BootScenesTest, BootLeadsToTheShippedSettingScreen) {
    Open(content::kBootSceneName);
    // One tick for boot to switch scenes and one for the setting screen to start.
    world.Step(2);
    EXPECT_EQ(ActiveScene(), "GameSetting");
    EXPECT_NE(engine::FindObjectOfType<game::GameSettingScene>(), nullptr);
    EXPECT_EQ(world.log().CountContaining("no scene is registered"), 0);
}

}  // namespace
