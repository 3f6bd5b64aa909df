/*
 * Plays matches in a GameWorld frame by frame and checks the order of events inside them: fade,
 * countdown, battle, throw, result, and the way back to the setting screen. Some tests step the
 * world themselves, others hand the input to an AutoplayBot through PlayUntil and stop on the
 * exact frame a condition first holds. What is expected is then read from the match record, the
 * characters, the captured log, the save file and the local app events. Many checks depend on the
 * number of Step calls before them, so an added or removed step changes their meaning.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "content/MainGameScene.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/analytics/AppEventLines.h"
#include "game/battle/BottleScene.h"
#include "game/battle/UIPowerGauge.h"
#include "game/data/SaveData.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/FadeManager.h"
#include "game/hud/UISwipe.h"
#include "integration/GameWorld.h"

namespace {

using Chara = game::CharaController::State;
using LandingType = game::BottleController::LandingType;
using Strategy = app::AutoplayBot::Strategy;
using integration_test::GameWorld;

// Reads the file from disk rather than asking SaveDataManager, so a win held just in memory does
// not pass as saved.
[[nodiscard]] game::SaveData ReadSaveFile() {
    std::ifstream in(game::SaveDataManager::SaveFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return game::SaveData::FromJson(text.str());
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
[[nodiscard]] int CountAppEvents(const char* fragment) {
    int count = 0;
    for (const std::string& line : testing_support::ReadAppEventLines()) {
        if (line.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

TEST(MainGameFlowTest, TheFadeAndTheCountdownOpenTheMatchAndOnlyThePlayerIsHandedABottle) {
    GameWorld game;
    engine::LogCapture& log = game.world.log();
    game.Open(content::kMainGameSceneName);
    // Open loads the scene without playing a frame, so this is the first frame of the match and
    // the next Step is the second.
    game.world.Step();
    EXPECT_TRUE(log.Contains("State.FadeIn"));
    EXPECT_FALSE(log.Contains("State.Countdown")) << "the screen was already clear";
    game.world.Step();
    ASSERT_TRUE(log.Contains("State.Countdown"));

    const game::MainGameScene& scene = *game.Scene();
    const game::UICountdown& countdown = *scene.m_CountdownUI;
    const auto* guide = engine::FindObjectOfType<game::UISwipe>();
    ASSERT_NE(guide, nullptr);
    // Checks the state before each Step, so the loop leaves right after the frame in which the
    // countdown ended. The limit of 600 turns a stuck countdown into a failure instead of an
    // endless loop.
    for (int frame = 0; !countdown.IsEnd(); ++frame) {
        ASSERT_LT(frame, 600) << "the countdown never ends";
        ASSERT_FALSE(game.record.IsStartBattle());
        EXPECT_EQ(guide->m_AlphaGroup->alpha(), 0.0f) << "no hint before the battle";
        EXPECT_EQ(scene.m_PowerGauge->m_AlphaGroup->alpha(), 0.0f);
        EXPECT_EQ(game.Chara(0).CurrState(), Chara::Idle);
        game.world.Step();
    }
    EXPECT_TRUE(game.record.IsStartBattle()) << "set in the call that saw the countdown end";
    EXPECT_FALSE(log.Contains("State.Battle"));
    // The start flag and the Battle state are one frame apart, and the character reacts one frame
    // after that. Merging these steps would lose the order being tested.
    game.world.Step();
    EXPECT_TRUE(log.Contains("State.Battle"));
    game.world.Step();
    EXPECT_EQ(game.Chara(0).CurrState(), Chara::Pickup) << "the player's character is asked at once";
    EXPECT_EQ(game.Chara(1).CurrState(), Chara::Idle) << "the opponent waits for its own AI";
}

TEST(MainGameFlowTest, EachGaugeResultBecomesAnUpwardThrowOfThePlayersCharacter) {
    // A miss is thrown as a forced failure; any other aim with the landing it chose.
    const struct {
        LandingType landingType;
        float power;
        bool isForceResult;
    } cases[] = {{LandingType::None, 120.0f, true}, {LandingType::Warning, 80.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(game::EnumName(c.landingType));
        // Each case needs its own world, because the throw of the case before has already moved
        // the match on.
        GameWorld game;
        game.Open(content::kMainGameSceneName);
        // The gauge result is sent once the character can throw; 1200 frames leave room for the
        // fade, the countdown and the pickup.
        ASSERT_TRUE(game.world.StepUntil([&] { return game.Chara(0).IsReadyBottleThrow(); }, 1200));

        // Raises the gauge's own event in place of a swipe, so aim and power are exactly those of
        // the case.
        game.Scene()->m_PowerGauge->OnResultAction.Invoke(game::UIPowerGauge::Result(c.landingType, c.power));
        const game::BottleController& bottle = *game.Chara(0).m_BottleController;
        using Access = game::BottleControllerTestAccess;
        // No frame has passed since the event: the bottle must hold the throw's values as soon as
        // Invoke returns, while the character's state follows in the next Step.
        EXPECT_EQ(Access::ThrowPower(bottle), c.power);
        EXPECT_EQ(Access::IsForceResult(bottle), c.isForceResult);
        // False in both cases, so it is the force flag that tells them apart: a miss is forced to
        // this failure, whereas Warning at 80 leaves the flag off.
        EXPECT_FALSE(Access::Result(bottle));
        EXPECT_EQ(Access::ForceLandingType(bottle), c.landingType);
        EXPECT_EQ(game.record.PlayerThrowPower(), c.power) << "the throw was an upward one";
        game.world.Step();
        EXPECT_EQ(game.Chara(0).CurrState(), Chara::Throw);
    }
}

// Boot, the setting screen and two matches, with the bot playing the chosen level perfectly.
TEST(GameChainTest, PerfectPlayWinsEachMatchAndTheSaveFileCountsTheWinsForTheChosenLevel) {
    GameWorld game;
    // Set up before Boot is opened, since the activate_app event counted at the end has to land in
    // the local events.
    engine::Analytics::UseLocalAppEvents();
    // Has to come after the GameWorld is built, because its constructor puts the record back to
    // the first choices.
    game.record.SetEnemyLevelIdx(1);  // preselected on the setting screen, which the bot keeps
    app::AutoplayBot bot(Strategy::Perfect);
    game.Open("Boot");
    // Held across scene changes: the same fade is watched as the battle scene is left and the
    // setting screen loads.
    const game::FadeManager& fade = *game::FadeManager::Instance();

    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(testing::Message() << "match " << match);
        ASSERT_TRUE(game.PlayUntil(bot, [&] { return game.IsResultShown(); }));
        EXPECT_EQ(game.record.EnemyLevelIdx(), 1);
        // The lead is exactly the needed one, not merely at least that: a match ends as soon as it
        // is reached.
        EXPECT_EQ(game.record.SubSuccessCount(), game.record.GetNeedSuccessCount());
        const game::SaveData saved = ReadSaveFile();
        // The saved total follows the loop: 1 after the first match, 2 after the second, with both
        // wins on level 1 and none on level 0.
        EXPECT_EQ(saved.stage_clear_count, match) << "saved as the result screen opened";
        EXPECT_EQ(saved.GetClearCount(1), match);
        EXPECT_EQ(saved.GetClearCount(0), 0);
        // Stays at 1 in the second round too, although that match is also won and saved.
        EXPECT_EQ(CountAppEvents("fb_mobile_level_achieved"), 1) << "only the first win ever is reported";
        // The characters take their final poses one frame after the result screen opens.
        game.world.Step();
        EXPECT_EQ(game.Chara(0).CurrState(), Chara::Victory);
        EXPECT_EQ(game.Chara(1).CurrState(), Chara::Defeat);

        // The bot dismisses the screen; the next scene loads in the call that finds the cover complete.
        ASSERT_TRUE(game.PlayUntil(
            bot, [&] { return fade.IsFading(); }, 600));
        ASSERT_EQ(game.Scene()->CurrState(), game::MainGameScene::State::FadeOut);
        // Steps without the bot, so no input can disturb the fade. The scene is checked before
        // each Step, and the Step that ends the fade has also loaded the next scene by the time
        // the loop is left.
        while (fade.IsFading()) {
            ASSERT_EQ(game.ActiveScene(), content::kMainGameSceneName) << "left while still fading";
            game.world.Step();
        }
        EXPECT_EQ(game.ActiveScene(), "GameSetting");
        // The screen is still fully covered when the setting screen has just loaded.
        EXPECT_EQ(fade.Progress(), 1.0f);
    }
    // The app is activated once at boot, not once for each match.
    EXPECT_EQ(CountAppEvents("activate_app"), 1);
}

TEST(MainGameFlowTest, MissedAimsLoseTheMatchAndTouchNeitherTheSaveFileNorTheAnalytics) {
    GameWorld game;
    app::AutoplayBot bot(Strategy::Miss);
    game.Open(content::kMainGameSceneName);
    ASSERT_TRUE(game.PlayUntil(bot, [&] { return game.IsResultShown(); }));
    // Shows that the match was lost by throwing and missing, not by a player who never threw.
    EXPECT_GT(bot.throws(), 0);
    EXPECT_EQ(game.record.PlayerSuccessCount(), 0) << "every aim missed";
    // The difference is taken from the player's side, so a loss is negative: with a needed lead of
    // 2 and no player success it is -2.
    EXPECT_EQ(-game.record.SubSuccessCount(), game.record.GetNeedSuccessCount());
    game.world.Step();
    EXPECT_EQ(game.Chara(0).CurrState(), Chara::Defeat);
    EXPECT_EQ(game.Chara(1).CurrState(), Chara::Victory);
    EXPECT_FALSE(std::filesystem::exists(game::SaveDataManager::SaveFilePath()));
    EXPECT_EQ(game::SaveDataManager::Instance()->SaveData().stage_clear_count, 0);
    EXPECT_EQ(game.world.log().CountContaining("FacebookSDK"), 0) << "the hook is not even asked";
    EXPECT_FALSE(game.world.log().Contains("FB.LogAppEvent(AppEventName.AchievedLevel)"));
}

// The data folder lies below a regular file, so the save folder can never be made.
TEST(MainGameFlowTest, AWinThatCannotBeSavedStaysCountedAndTheMatchGoesOnToTheResultAndBeyond) {
    const std::filesystem::path blocker =
        std::filesystem::temp_directory_path() / ("flipduel-save-blocker-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // world tries to use a folder below it.
    std::ofstream(blocker) << "not a folder";
    {
        GameWorld game(blocker / "data");
        // This test skips the Boot scene, so the analytics are started by hand; otherwise the
        // missing event below could simply mean they never ran.
        engine::Analytics::UseLocalAppEvents().Init({}, {});
        app::AutoplayBot bot(Strategy::Perfect);
        game.Open(content::kMainGameSceneName);
        ASSERT_TRUE(game.PlayUntil(bot, [&] { return game.IsResultShown(); }));
        // The folder does not keep the win, so it would count a later one as first again.
        EXPECT_FALSE(game.world.log().Contains("FB.LogAppEvent(AppEventName.AchievedLevel)"));

        // Counts the lines that are errors, speak of the failed save and give the system's reason
        // all at once, so a repeated report fails as well as a silent one.
        int errors = 0;
        for (const auto& line : game.world.log().lines()) {
            if (line.level == spdlog::level::err &&
                line.text.find("could not be saved") != std::string::npos &&
                line.text.find("Not a directory") != std::string::npos) {
                ++errors;
            }
        }
        EXPECT_EQ(errors, 1) << "one error line, naming the reason";
        EXPECT_EQ(game::SaveDataManager::Instance()->SaveData().GetClearCount(0), 1) << "kept in memory";
        game.world.Step();
        EXPECT_EQ(game.Chara(0).CurrState(), Chara::Victory) << "the result went on after the failure";

        ASSERT_TRUE(game.PlayUntil(
            bot, [&] { return game.ActiveScene() == "GameSetting"; }, 2000));
    }
    // Comes after the inner scope, so the world whose data path runs through this file is already
    // gone.
    std::filesystem::remove(blocker);
}

}  // namespace
