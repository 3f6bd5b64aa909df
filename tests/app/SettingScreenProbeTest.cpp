#include <gtest/gtest.h>

#include "app/SettingScreenProbe.h"
#include "engine/input/PointerSimulator.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/FadeManager.h"
#include "game/scenes/GameSettingScene.h"
#include "integration/GameWorld.h"

namespace {

engine::Vector2 CentreOf(const game::ButtonController& button) {
    return static_cast<const engine::RectTransform&>(button.transform()).GetScreenRect().center();
}

// Ticks until the probe first says interactive, from the boot scene; -1 if it never does.
int TicksUntilInteractive(integration_test::GameWorld& game, app::SettingScreenProbe& probe) {
    game.Open("Boot");
    for (int ticks = 0; ticks < 30; ++ticks) {
        if (probe.IsInteractive()) return ticks;
        game.world.Step();
    }
    return -1;
}

// Start-up ends on the first tick that leaves the setting screen built and open to a press (not
// during boot), and a press on start at that very moment is taken: the screen heads for the
// match and no longer counts as waiting for input.
TEST(SettingScreenProbeTest, TheFirstFullSettingScreenTakesAPressAtOnce) {
    integration_test::GameWorld game;
    app::SettingScreenProbe probe;
    // One tick for boot to switch, one for the setting screen to build its rows.
    ASSERT_EQ(TicksUntilInteractive(game, probe), 2);
    auto* scene = engine::FindObjectOfType<game::GameSettingScene>();
    ASSERT_NE(scene, nullptr);

    engine::PointerSimulator finger;
    finger.Press(CentreOf(*scene->m_GameSettingUI->m_StartButton));
    game.world.Step();
    finger.Release();
    game.world.Step(2);
    EXPECT_EQ(scene->CurrState(), game::GameSettingScene::State::FadeOut);
    EXPECT_FALSE(probe.IsInteractive());
}

// A cover over the screen takes the presses: not interactive while it lies there, again once
// it has gone.
TEST(SettingScreenProbeTest, ACoveredSettingScreenIsNotInteractive) {
    integration_test::GameWorld game;
    app::SettingScreenProbe probe;
    ASSERT_GE(TicksUntilInteractive(game, probe), 0);
    const auto fadeTo = [&game](float progress) {
        game::FadeManager::RequestFade(progress);
        return game.world.StepUntil([] { return !game::FadeManager::IsServiceFading(); }, 120);
    };
    ASSERT_TRUE(fadeTo(game::FadeManager::kCovered));
    EXPECT_FALSE(probe.IsInteractive());
    ASSERT_TRUE(fadeTo(game::FadeManager::kClear));
    game.world.Step();
    EXPECT_TRUE(probe.IsInteractive());
}

}  // namespace
