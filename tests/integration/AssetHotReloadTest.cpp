/*
 * Plays headless matches while rewriting JSON files in a copied asset folder, and checks when the
 * values in use change. The fixture points the tuning subsystem at that folder; one helper makes
 * the text of an edited file, one reads the value in use, and one plays on until the gauge judges
 * an aim. A test writes a file, steps the world, then reads, because a write shows no effect
 * before a step. The gauge file applies during the match, while the rule book stays pending until
 * the setting scene is opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "content/AssetJsonWriter.h"
#include "content/GameSettingScene.h"
#include "content/MainGameScene.h"
#include "content/ParameterTuning.h"
#include "engine/core/ReadAsset.h"
#include "game/battle/UIPowerGauge.h"
#include "integration/GameWorld.h"
#include "support/AssetFolderCopy.h"

namespace {

using integration_test::GameWorld;
using LandingType = game::BottleController::LandingType;
using Strategy = app::AutoplayBot::Strategy;
using testing_support::AssetFolderCopy;
namespace shipped = testing_support::shipped;

// The two zeros are the bottle and water indices the fixture selects, so an edit here reaches the
// window the player's aim is judged by. LiveCentre reads the same entry.
constexpr const char* kCentre = "/m_SuccessDatas/0/m_WaterDatas/0/m_SuccessRate";

// A headless match on the smallest bottle with the least water, its assets in a folder the test
// rewrites while it plays; the tuning watches that folder.
class AssetHotReloadTest : public ::testing::Test {
protected:
    // The copy is built from the game's assets, so game has to stay declared before it.
    AssetHotReloadTest() : copy("flipduel-hot-reload", game.assets) {
        tuning = &game.world.runtime().AddSubsystem<content::ParameterTuning>(game.assets, copy.folder());
        tuning->WatchFolder();
        game.record.SetBottleTypeIdx(0);
        game.record.SetWaterIdx(0);
        game.record.ResetBattleParam();  // the first bottles drawn as the setting screen's start draws them
    }

    // The shipped file with one value replaced, as the game's own writer lays it out.
    [[nodiscard]] static std::string Edited(const char* file, const char* pointer,
                                            const nlohmann::ordered_json& value) {
        // Each edit starts from the shipped file, not from the copy, so edits made one after
        // another never add up.
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(
            testing_support::ReadFile(content::ParameterAssets::DefaultDirectory() / file));
        // Indexing by pointer adds a key that is missing, which is how a test can also write a key
        // the loader doesn't know.
        document[nlohmann::ordered_json::json_pointer(pointer)] = value;
        return content::AssetJsonWriter::Write(document);
    }

    [[nodiscard]] float LiveCentre() const {
        return game.assets.powerGaugeParam().SuccessDatas()[0].Waters()[0].SuccessRate();
    }

    struct Verdict {
        LandingType type;
        float cursor;  // where the cursor stood, as a fraction of the gauge
    };
    // Plays with the perfect bot until the player's next aim is judged.
    std::optional<Verdict> NextVerdict() {
        // Needs the battle scene open: both the scene and its gauge are dereferenced unchecked.
        game::UIPowerGauge& gauge = *game.Scene()->m_PowerGauge;
        std::optional<Verdict> verdict;
        const auto listener =
            decltype(gauge.OnResultAction)::Handler::From([&](const game::UIPowerGauge::Result& result) {
                // Dividing by the height puts the cursor on the scale of the success rate: y 220
                // on a gauge 400 high gives 0.55.
                verdict = Verdict{result.landingType, gauge.m_CursorTransform->anchoredPosition().y /
                                                          gauge.m_GaugeTransform->rect().height};
            });
        gauge.OnResultAction.Add(listener);
        const bool judged = game.PlayUntil(bot, [&] { return verdict.has_value(); });
        // The handler refers to this call's locals, so it has to come off before they go, whether
        // or not an aim was judged.
        gauge.OnResultAction.Remove(listener);
        return judged ? verdict : std::nullopt;
    }

    GameWorld game;
    AssetFolderCopy copy;
    content::ParameterTuning* tuning = nullptr;
    app::AutoplayBot bot{Strategy::Perfect};
};

TEST_F(AssetHotReloadTest, AGaugeFileWrittenMidMatchMovesTheWindowFromTheNextTickAndTheNextAimFollowsIt) {
    game.Open(content::kMainGameSceneName);
    const std::optional<Verdict> before = NextVerdict();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->type, LandingType::Landing);
    // The clean window of this bottle and water reaches 0.014 either side of its centre.
    EXPECT_NEAR(before->cursor, 0.55f, 0.02f) << "round the shipped window's centre";

    testing_support::WriteFile(copy / shipped::kGauge, Edited(shipped::kGauge, kCentre, 0.9));
    EXPECT_FLOAT_EQ(LiveCentre(), 0.55f) << "nothing changes between ticks";
    game.world.Step();
    EXPECT_FLOAT_EQ(LiveCentre(), 0.9f) << "the next tick runs with the new file";

    // The accepted cursor ranges, 0.53 to 0.57 before and 0.88 to 0.92 after, don't meet, so an
    // aim at the old centre can't pass here.
    const std::optional<Verdict> after = NextVerdict();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->type, LandingType::Landing);
    EXPECT_NEAR(after->cursor, 0.9f, 0.02f) << "a clean landing is now judged round the new centre";
    EXPECT_EQ(game.world.log().CountContaining("the values in use are kept"), 0);
}

TEST_F(AssetHotReloadTest, ABrokenFileKeepsTheValuesInUseAndLogsOneLineWithTheLoadersMessage) {
    const std::string gaugePath = (copy / shipped::kGauge).string();
    struct Case {
        const char* what;
        std::string text;
    };
    // One text for each kind of refusal: a value check, the parser and the key check.
    const Case cases[] = {
        {"a centre out of its range", Edited(shipped::kGauge, kCentre, 1.5)},
        {"malformed JSON", "{ \"m_FadeoutDuration\": "},
        {"an unknown key", Edited(shipped::kGauge, "/m_FadeOut", 1)},
    };
    game.Open(content::kMainGameSceneName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string loaderMessage;
        // Loading the same text under the same path gives the expected message, so the test
        // doesn't spell out the loader's wording.
        try {
            static_cast<void>(engine::ReadAsset<game::PowerGaugeParam>(c.text, gaugePath,
                                                                       game.assets.gameLevelDesignParam()));
        } catch (const engine::AssetError& e) {
            loaderMessage = e.what();
        }
        ASSERT_FALSE(loaderMessage.empty()) << "the loader refuses it";
        // Drops the lines of the case before, so the counts below belong to this one.
        game.world.log().Clear();

        testing_support::WriteFile(copy / shipped::kGauge, c.text);
        // Ten ticks over an unchanged broken file: a report on each tick would count ten.
        game.world.Step(10);
        EXPECT_FLOAT_EQ(LiveCentre(), 0.55f);
        EXPECT_EQ(game.world.log().CountContaining(gaugePath), 1) << "one line, not one per tick";
        EXPECT_EQ(game.world.log().Count(spdlog::level::err, loaderMessage + "; the values in use are kept"),
                  1);
        EXPECT_EQ(tuning->reloadMessage(), loaderMessage) << "for the screen";
    }

    // Fixed on disk, the file applies and the message goes.
    testing_support::WriteFile(copy / shipped::kGauge, Edited(shipped::kGauge, kCentre, 0.6));
    // 0.6 differs from the 0.55 kept so far, so this can't pass on the old value.
    game.world.Step();
    EXPECT_FLOAT_EQ(LiveCentre(), 0.6f);
    EXPECT_EQ(tuning->reloadMessage(), "");
}

TEST_F(AssetHotReloadTest, TheRuleBookWaitsForTheMatchToEndAndTheSettingScreenListsItsNewEntries) {
    game.Open(content::kMainGameSceneName);
    game.world.Step();
    testing_support::WriteFile(copy / shipped::kRules,
                               Edited(shipped::kRules, "/m_EnemyLevelParams/0/m_levelName", "Beginner"));
    // The gauge file needs one tick to apply; thirty show that the rule book is held back, not
    // merely late.
    game.world.Step(30);
    EXPECT_EQ(game.assets.gameLevelDesignParam().EnemyLevels()[0].LevelName(), "Easy")
        << "the running match keeps its rule book";
    EXPECT_TRUE(tuning->asset(content::ParameterTuning::Id::Rules).pending);

    // Leaving the battle scene ends the match, which lets the pending file in.
    game.Open(content::kGameSettingSceneName);
    game.world.Step();
    EXPECT_EQ(game.assets.gameLevelDesignParam().EnemyLevels()[0].LevelName(), "Beginner");
    EXPECT_FALSE(tuning->asset(content::ParameterTuning::Id::Rules).pending);
}

}  // namespace
