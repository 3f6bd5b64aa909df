/*
 * Loads a debug scene whose parameter names "GameSetting" as the next scene, and checks that one
 * frame later that scene is active and no failed instance access was logged.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/scenes/BootOptionParam.h"
#include "game/scenes/DebugScene.h"
#include "support/TestWorld.h"

namespace {

TEST(DebugSceneTest, ForwardsToTheReleaseSceneWithoutWaiting) {
    testing_support::TestWorld world;
    // An empty builder will do, as only the active scene's name is checked.
    world.runtime().sceneManager().Register("GameSetting", [] {});
    const game::BootOptionParam options{"GameSetting", "Debug"};
    world.LoadScene("Debug", [&options] {
        engine::Runtime::Current()
            .CreateGameObject("Debug")
            .AddComponent<game::DebugScene>()
            .m_BootOptionParam = &options;
    });
    world.Step();
    EXPECT_EQ(world.runtime().sceneManager().GetActiveScene().name(), "GameSetting");
    EXPECT_EQ(world.log().Count("Instance Access Failed"), 0) << "no save manager needed";
}

}  // namespace
