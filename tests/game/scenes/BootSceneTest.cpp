/*
 * Loads the boot scene with or without a save manager and checks the frame rate, the active scene
 * and the log after a number of frames. Boot moves on to the release scene once the save manager
 * is found, and otherwise stays and checks again in the next frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "game/data/SaveDataManager.h"
#include "game/scenes/BootOptionParam.h"
#include "game/scenes/BootScene.h"
#include "support/TestWorld.h"

namespace {

using game::BootOptionParam;
using testing_support::TestWorld;

class BootSceneTest : public ::testing::Test {
protected:
    BootSceneTest() {
        // Empty builders are enough, since the tests look only at the active scene's name.
        world.runtime().sceneManager().Register("GameSetting", [] {});
        world.runtime().sceneManager().Register("DebugTarget", [] {});
    }

    // The boot scene, with the save manager in it or not.
    void LoadBoot(const BootOptionParam& options, bool withSaveManager) {
        // The component keeps the address of options, so the caller's object must outlive the
        // steps that follow.
        world.LoadScene("Boot", [&options, withSaveManager] {
            engine::Runtime& runtime = engine::Runtime::Current();
            if (withSaveManager) runtime.CreateGameObject("Save").AddComponent<game::SaveDataManager>();
            runtime.CreateGameObject("Boot").AddComponent<game::BootScene>().m_BootOptionParam = &options;
        });
    }

    [[nodiscard]] std::string ActiveScene() const {
        return engine::Runtime::Current().sceneManager().GetActiveScene().name();
    }

    TestWorld world;
    // The debug name is a real scene too, to show that boot never goes there.
    const BootOptionParam options{"GameSetting", "DebugTarget"};
};

TEST_F(BootSceneTest, LoadedSaveDataLetsBootMoveOnInItsFirstFrame) {
    LoadBoot(options, true);
    world.Step();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(ActiveScene(), "GameSetting");
    EXPECT_EQ(world.log().Count("Instance Access Failed"), 0);
}

// Three frames without a manager give three warnings. The fourth finds it and adds none, so the
// count stays at 3.
TEST_F(BootSceneTest, WaitsOneCheckPerFrameForTheSaveManager) {
    LoadBoot(options, false);
    world.Step(3);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60) << "set before any wait";
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_EQ(world.log().Count(spdlog::level::warn, "Instance Access Failed"), 3);

    world.runtime().CreateGameObject("Save").AddComponent<game::SaveDataManager>();
    world.Step();
    EXPECT_EQ(ActiveScene(), "GameSetting");
    EXPECT_EQ(world.log().Count("Instance Access Failed"), 3) << "found in the fourth frame's check";
}

TEST_F(BootSceneTest, ReleaseSceneWithoutASceneIsReportedAndBootStays) {
    // Differs from the registered "GameSetting" by its final "s", so the lookup finds no scene.
    const BootOptionParam missing{"GameSettings", ""};
    LoadBoot(missing, true);
    // Steps three frames to show that the error is not repeated.
    world.Step(3);
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_EQ(
        world.log().Count(spdlog::level::err,
                          "BootOptionParam.m_ReleaseSceneName: no scene is registered as \"GameSettings\""),
        1)
        << "reported once, when boot is ready to move on";
}

}  // namespace
