/*
 * Drives the setting scene through fade-in, choice and fade-out with simulated clicks and stepped
 * frames, and checks what reaches the match record and when. Choices go from the rows into the
 * record on the start click, while scores and water are reset later, in the frame that loads the
 * next scene. The stub next scene takes its snapshot inside its loader, which makes that order
 * visible. Progress is read both from CurrState and from the log, because a state logs its name in
 * its first call, which can come a frame after CurrState changes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "SettingListFixture.h"
#include "engine/core/Time.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/scenes/GameSettingScene.h"

namespace {

using game::GameSettingScene;
using setting_test::SettingListFixture;
using State = GameSettingScene::State;

// A frame time that adds up to the fade's 0.25 s exactly: four frames.
constexpr float kSixteenth = 1.0f / 16.0f;

// Each value is the row's child position in the container, so it must follow the order in which
// the scene adds its rows.
enum RowIndex { kLevel = 0, kCount = 1, kBottle = 2, kWater = 3 };

// The setting scene over the default rule book and a fresh match record, leading to a stub
// "MainGame" that notes when it was loaded and what the record held then.
class GameSettingSceneTest : public SettingListFixture, public ::testing::Test {
protected:
    // The -1 defaults differ from every value the tests expect, so a loader that never ran cannot
    // pass for a good result.
    struct Loaded {
        std::int64_t frame = -1;
        int playerSuccessCount = -1;
        float fadeProgress = -1.0f;
    };

    GameSettingSceneTest() {
        // The loader runs later, during a step, and copies the values there and then: the reset
        // and the load fall in the same frame, so a look after the step could not tell which came
        // first.
        world.runtime().sceneManager().Register("MainGame", [this] {
            ++mainGameLoads;
            loaded = {engine::Time::frameCount(), record.PlayerSuccessCount(), fade->Progress()};
        });
    }

    // Covers the screen as the main game scene leaves it at its end.
    void Cover() {
        fade->StartFade(1.0f);
        ASSERT_TRUE(world.StepUntil([this] { return !fade->IsFading(); }));
        ASSERT_EQ(fade->Progress(), 1.0f);
    }

    void LoadSettingScene() {
        // The scene's fields are filled in inside the builder, right after the component is added,
        // so they are set before the frames the tests step.
        world.LoadScene("GameSetting", [this] {
            game::GameSettingUI& ui = BuildList();
            scene = &engine::Runtime::Current().CreateGameObject("Scene").AddComponent<GameSettingScene>();
            scene->m_GameLevelDesignParam = &rules;
            scene->m_GameTemporaryParam = &record;
            scene->m_NextSceneName = "MainGame";
            scene->m_GameSettingUI = &ui;
        });
    }

    [[nodiscard]] std::string ActiveScene() { return world.runtime().sceneManager().GetActiveScene().name(); }
    [[nodiscard]] int Logged(const char* line) { return world.log().Count(spdlog::level::info, line); }

    // Must stay declared before the record, which is constructed from it: members are built in
    // order of declaration.
    const game::GameLevelDesignParam rules;
    game::GameTemporaryParam record{rules};
    GameSettingScene* scene = nullptr;
    int mainGameLoads = 0;
    Loaded loaded;
};

TEST_F(GameSettingSceneTest, FadesInFromCoverAndOffersTheRuleBookWithTheRecordsChoices) {
    Cover();
    LoadSettingScene();
    // This frame starts the fade and logs the state; the next four make up the fade, 4 * 0.0625 =
    // 0.25 s.
    world.Step(1, kSixteenth);
    EXPECT_EQ(Logged("State.FadeIn"), 1);
    world.Step(4, kSixteenth);
    EXPECT_EQ(fade->Progress(), 0.0f) << "0.25 s after the request";
    EXPECT_EQ(scene->CurrState(), State::FadeIn) << "the fade service still reports fading";
    world.Step(1, kSixteenth);
    EXPECT_EQ(scene->CurrState(), State::Setting) << "the first call that finds the fade over";
    // The switch happened inside a FadeIn call, so Setting's own first call, the one that logs, is
    // still a frame away.
    EXPECT_EQ(Logged("State.Setting"), 0);
    world.Step(1, kSixteenth);
    EXPECT_EQ(Logged("State.Setting"), 1);

    // Initial record: WaterIdx 4, the other choices 0.
    const std::vector<std::pair<std::string, std::string>> rows{
        {"Level", "Easy"}, {"Count", "2"}, {"PetBottle", "150 ml"}, {"Water", "50%"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Row(i).m_TitleText->text(), rows[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(Shown(Row(i)), rows[static_cast<std::size_t>(i)].second);
    }

    // The row loops: left from index 0 lands on 2, the last of the three levels.
    ClickL(Row(kLevel));
    EXPECT_EQ(Shown(Row(kLevel)), "Hard");
    ClickR(Row(kCount));
    EXPECT_EQ(Shown(Row(kCount)), "3");
    // There are two choices, so the second click to the right is back at the first.
    ClickR(Row(kCount));
    EXPECT_EQ(Shown(Row(kCount)), "2");
    // Index 4 plus 5 clicks is 9, the last choice; one more wraps to index 0.
    ClickR(Row(kWater), 5);
    EXPECT_EQ(Shown(Row(kWater)), "Random");
    ClickR(Row(kWater));
    EXPECT_EQ(Shown(Row(kWater)), "10%");

    world.Step(30);
    EXPECT_EQ(record.EnemyLevelIdx(), 0) << "rows change nothing until start";
    EXPECT_EQ(record.WaterIdx(), 4);
    EXPECT_EQ(scene->CurrState(), State::Setting);
    EXPECT_EQ(mainGameLoads, 0);
}

TEST_F(GameSettingSceneTest, StartWritesTheChoicesThenResetsTheRecordAndLoadsTheNextSceneBehindTheCover) {
    LoadSettingScene();
    world.Step(2);
    ASSERT_EQ(Logged("State.Setting"), 1) << "a clear screen passes the fade-in at once";

    // Left over from a finished match.
    record.SetPlayerSuccessCount(3);
    record.SetEnemySuccessCount(1);
    record.SetPlayerSuccessCountAfterLanding(3);
    record.SetEnemySuccessCountAfterLanding(1);
    record.SetIsStartBattle(true);
    record.SetPlayerWaterRate(0.7f);
    std::vector<std::pair<std::int64_t, float>> waterRates;
    // Attached after the rate was set to 0.7, so the list starts empty and holds only the changes
    // that the scene causes.
    record.OnChangedPlayerWaterRateAction.Add(engine::Delegate<float>::From(
        [&waterRates](float rate) { waterRates.emplace_back(engine::Time::frameCount(), rate); }));

    // The rows start from the fresh record: three go from index 0 to 1, and Water goes from 4 down
    // to 0.
    ClickR(Row(kLevel));     // Normal
    ClickR(Row(kCount));     // 3
    ClickR(Row(kBottle));    // 2000 ml
    ClickL(Row(kWater), 4);  // 10%
    Click(*startButton);
    EXPECT_EQ(record.EnemyLevelIdx(), 1) << "written on the click";
    EXPECT_EQ(record.NeedWinSuccessCountIdx(), 1) << "the lead's position in the list, not the lead";
    EXPECT_EQ(record.BottleTypeIdx(), 1);
    EXPECT_EQ(record.WaterIdx(), 0);
    EXPECT_EQ(record.PlayerSuccessCount(), 3) << "the record is cleared only behind the cover";

    world.Step();
    EXPECT_EQ(Logged("State.FadeOut"), 1);
    EXPECT_TRUE(fade->IsFading());

    // Clicks during the fade-out apply the rows again and change nothing else.
    ClickR(Row(kLevel));
    Click(*startButton);
    // Level went on from 1 to 2 and was applied, while scores and water keep their old values
    // until the load.
    EXPECT_EQ(record.EnemyLevelIdx(), 2);
    EXPECT_EQ(record.PlayerSuccessCount(), 3);
    EXPECT_TRUE(waterRates.empty());

    // The limit of 60 frames turns a fade-out that never ends into a failure instead of a hang.
    ASSERT_TRUE(world.StepUntil([this] { return mainGameLoads > 0; }, 60));
    EXPECT_EQ(ActiveScene(), "MainGame");
    EXPECT_EQ(loaded.fadeProgress, 1.0f);
    // Read inside the loader: 0 instead of the 3 set above means that the reset ran before the
    // load.
    EXPECT_EQ(loaded.playerSuccessCount, 0);
    // One reset, in the frame of the load: water 0, then the chosen 10% drawn for the new match.
    EXPECT_EQ(waterRates,
              (std::vector<std::pair<std::int64_t, float>>{{loaded.frame, 0.0f}, {loaded.frame, 0.1f}}));
    EXPECT_EQ(record.EnemySuccessCount(), 0);
    EXPECT_EQ(record.PlayerSuccessCountAfterLanding(), 0);
    EXPECT_EQ(record.EnemySuccessCountAfterLanding(), 0);
    EXPECT_FALSE(record.IsStartBattle());
    EXPECT_EQ(record.PlayerWaterIdx(), 0);
    EXPECT_EQ(record.EnemyWaterIdx(), 0);
    EXPECT_EQ(record.EnemyLevelIdx(), 2) << "the choices survive the reset";
    EXPECT_EQ(record.NeedWinSuccessCountIdx(), 1);
    EXPECT_EQ(record.BottleTypeIdx(), 1);
    EXPECT_EQ(record.WaterIdx(), 0);
    // Still one line each: the clicks during the fade-out did not enter a state again.
    EXPECT_EQ(Logged("State.FadeOut"), 1);
    EXPECT_EQ(Logged("State.Setting"), 1);

    world.Step(5);
    EXPECT_EQ(mainGameLoads, 1);
}

// The start click is remembered across states: the rows are applied at once, but the scene stays
// in FadeIn until the fade is over and then passes through Setting in a single call.
TEST_F(GameSettingSceneTest, AStartPressedDuringTheFadeInIsTakenOnTheFirstCallOfSetting) {
    Cover();
    LoadSettingScene();
    // One frame here and two for each of the clicks below make five, and the fade has to outlast
    // them; the assertion on FadeIn confirms that it does.
    world.Step();
    ClickR(Row(kLevel));
    Click(*startButton);
    ASSERT_EQ(scene->CurrState(), State::FadeIn) << "the clicks fell inside the fade-in";
    EXPECT_EQ(record.EnemyLevelIdx(), 1);

    ASSERT_TRUE(world.StepUntil([this] { return Logged("State.Setting") == 1; }, 60));
    EXPECT_EQ(scene->CurrState(), State::FadeOut) << "Setting moved on in its first call";
    world.Step();
    EXPECT_EQ(Logged("State.FadeOut"), 1);
    ASSERT_TRUE(world.StepUntil([this] { return mainGameLoads > 0; }, 60));
    EXPECT_EQ(record.EnemyLevelIdx(), 1);
}

}  // namespace
