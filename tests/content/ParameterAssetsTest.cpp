/*
 * Loads sets of JSON parameter assets and checks the values, defaults and refusals that come out.
 * Some tests read the shipped folder and judge whether its numbers make a playable game, others
 * write whole or altered sets into the test's own folder, and one hands text straight to the
 * readers. The files depend on each other: the gauge's tables must cover the bottles and fixed
 * volumes of the rules, so an altered file is mostly loaded within a full set. Loading stops at a
 * broken rule, which lets a case expect one message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/GameSounds.h"
#include "content/ParameterAssets.h"
#include "content/RegisteredAssetNames.h"
#include "content/SoundLibrary.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Engine.h"
#include "engine/core/ReadAsset.h"
#include "support/ShippedAssets.h"
#include "support/TestWorld.h"

namespace {

using content::ParameterAssets;
using nlohmann::json;
using ::testing::HasSubstr;

using namespace testing_support::shipped;

// Writes asset files into the test's private folder. The content is registered, as the app does
// before it loads, so that the tables' clip and template names resolve.
class ParameterAssetsTest : public ::testing::Test {
protected:
    ParameterAssetsTest() { content::RegisterContent(); }

    // Replaces the file if it exists, so a test can write the full shipped set and then swap a
    // single file. Binary mode keeps the bytes as given, without newline translation.
    void Write(const char* file, const std::string& text) const {
        std::ofstream(world.dataDir() / file, std::ios::binary) << text;
    }
    // A string literal converts equally well to std::string and to json, which would make a call
    // ambiguous. Callers with raw text therefore wrap it in std::string to reach the overload
    // above.
    void Write(const char* file, const json& value) const { Write(file, value.dump(2)); }
    // The shipped files pass through a parse and a dump on the way, so the copies match them in
    // content but not necessarily in layout.
    void WriteShipped() const {
        for (const char* file : kFiles) Write(file, ReadShipped(file));
    }

    // The error of loading the folder, or "" when it loads.
    std::string LoadError() const {
        // The set is built only to see whether its constructor throws. Exceptions of other types
        // are not caught here, so they fail the test instead of passing for a refusal.
        try {
            const ParameterAssets assets(world.dataDir());
        } catch (const engine::AssetError& e) {
            return e.what();
        }
        return "";
    }

    // Built before the constructor's body, so it is ready when the content registers. gtest makes
    // a new fixture object, and with it a new world, for each test.
    testing_support::TestWorld world;
};

// The summary pins the shape of the shipped set, so adding a level, a top-level key or a sound
// means changing this text as well. Its numbers belong together: 10 volumes with 9 fixed leave one
// random volume, and the gauge's 2 bottle tables match the 2 bottles.
TEST_F(ParameterAssetsTest, ShippedAssetsLoadCleanly) {
    const ParameterAssets assets(ParameterAssets::DefaultDirectory());
    EXPECT_EQ(assets.Summary(),
              "GameLevelDesignParam.json: 17 keys; 3 levels, 2 bottles, 10 water volumes (9 fixed)\n"
              "MotionParam.json: 30 keys; 4 of 4 wobble curves\n"
              "SEParam.json: 1 keys; 6 sound effects\n"
              "EffectParam.json: 1 keys; 14 effects\n"
              "TouchParam.json: 3 keys; flicks within 0.3 s and 30x30 px, swipes from 50x50 px\n"
              "BootOptionParam.json: 2 keys; boot continues to \"GameSetting\"\n"
              "PowerGaugeParam.json: 2 keys; 2 bottle tables, fades out in 0.5 s");
    // Every bottle type has its model and the water meter's two pictures.
    for (const auto& bottle : assets.gameLevelDesignParam().BottleParams()) {
        SCOPED_TRACE(bottle.BottleName());
        EXPECT_TRUE(bottle.Model());
        EXPECT_TRUE(bottle.BottleSprite());
        EXPECT_TRUE(bottle.WaterSprite());
    }
}

TEST_F(ParameterAssetsTest, ShippedPowersArePlayable) {
    const ParameterAssets assets(ParameterAssets::DefaultDirectory());
    const auto& rules = assets.gameLevelDesignParam();
    EXPECT_GT(rules.WarningRangeRate(), 0.0f);
    // The loop runs over indexes because the bottle's position in its table selects the matching
    // entry of a volume's needed powers.
    for (int bottle = 0; bottle < static_cast<int>(rules.BottleParams().size()); ++bottle) {
        // Starts again for each bottle, because powers are compared between volumes of the same
        // bottle only. The comparison follows file order, so the shipped volumes have to be listed
        // from the emptiest to the fullest.
        float previousSuccess = 0.0f;
        for (const auto& water : rules.WaterParams()) {
            // A random volume stands for a draw among the fixed ones, so its powers are not judged
            // here.
            if (water.IsRandom()) continue;
            SCOPED_TRACE(water.WaterName() + " in bottle " + std::to_string(bottle));
            const auto& need = water.GetNeedPower(bottle);
            // These point into the loaded rules, which `assets` keeps alive for the whole test.
            const std::vector<float>* lists[] = {&need.SuccessPowers(), &need.WarningPowers(),
                                                 &need.ReversSuccessPowers(), &need.ReversWarningPowers(),
                                                 &need.FailurePowers()};
            for (const auto* list : lists) {
                for (const float power : *list) {
                    EXPECT_GE(power, rules.ThrowMinPower());
                    EXPECT_LE(power, rules.ThrowMaxPower());
                }
            }
            // The gauge throws element 0 of each list: every outcome gets its own flight.
            for (std::size_t a = 0; a < std::size(lists); ++a) {
                for (std::size_t b = a + 1; b < std::size(lists); ++b)
                    EXPECT_NE(lists[a]->at(0), lists[b]->at(0));
            }
            // Fuller bottles spin slower, so they need a longer flight to turn over.
            EXPECT_GT(need.SuccessPowers()[0], previousSuccess);
            previousSuccess = need.SuccessPowers()[0];
        }
    }
}

// Evaluating at 1 reads the end of a curve, the pose in which the wobble leaves the bottle.
// Success must finish at exactly 0, upright; failure must finish more than 30 away from it, and
// std::abs lets the bottle fall to either side.
TEST_F(ParameterAssetsTest, ShippedWobblesEndStandingOnlyOnSuccess) {
    const ParameterAssets assets(ParameterAssets::DefaultDirectory());
    const auto& motion = assets.motionParam();
    EXPECT_EQ(motion.WarningSuccessCurve().Evaluate(1.0f), 0.0f);
    EXPECT_EQ(motion.ReversWarningSuccessCurve().Evaluate(1.0f), 0.0f);
    EXPECT_GT(std::abs(motion.WarningFailureCurve().Evaluate(1.0f)), 30.0f);
    EXPECT_GT(std::abs(motion.ReversWarningFailureCurve().Evaluate(1.0f)), 30.0f);
}

// The bracket in the formula comes to 0.875 and the speed to 393.75 degrees per second, so 180
// degrees take about 0.46 s. The two sides are asked for separately because each has its own
// choice of bottle and volume.
TEST_F(ParameterAssetsTest, ShippedSpinTurnsABottleOverInFlight) {
    ParameterAssets assets(ParameterAssets::DefaultDirectory());
    auto& record = assets.gameTemporaryParam();
    record.ResetBattleParam();  // both sides get "50%" in the default choices
    // 450 * (0.75 + 0.5 * 0.25): half a turn takes under half a second.
    EXPECT_FLOAT_EQ(record.GetBottleRotationSpeed(true), 393.75f);
    EXPECT_FLOAT_EQ(record.GetBottleRotationSpeed(false), 393.75f);
}

// This set gives little more than the loader insists on: an entry in each table of the rules,
// needed powers for the one bottle, the scene that follows boot, and a gauge table. The values
// checked afterwards that are not written here have to come from defaults.
TEST_F(ParameterAssetsTest, MissingKeysKeepDefaultsAndArraysHoldBareRecords) {
    Write(kRules, json::parse(R"({
        "m_EnemyLevelParams": [{"m_levelName": "Only", "m_ThrowDuration": 2}],
        "m_BottleParams": [{"m_BottleName": "Can"}],
        "m_WaterParams": [{"m_WaterName": "Half", "m_WaterRate": 0.5, "m_NeedPowers": [{"m_SuccessPowers": [120, 130]}]}],
        "m_BottleRotation": 400
    })"));
    Write(kMotion, json::object());
    Write(kSE, json::object());
    Write(kEffect, json::object());
    Write(kTouch, json::object());
    Write(kBoot, json{{"m_ReleaseSceneName", "Next"}});
    // One empty record in one table is enough, since these rules hold one bottle and one fixed
    // volume. With the shipped rules the gauge needs 2 tables of 9 records.
    Write(kGauge, json::parse(R"({"m_SuccessDatas": [{"m_WaterDatas": [{}]}]})"));
    ParameterAssets assets(world.dataDir());

    const auto& rules = assets.gameLevelDesignParam();
    ASSERT_EQ(rules.EnemyLevels().size(), 1u);
    EXPECT_EQ(rules.EnemyLevels()[0].LevelName(), "Only");
    EXPECT_FLOAT_EQ(rules.EnemyLevels()[0].ThrowDuration(), 2.0f);
    EXPECT_FLOAT_EQ(rules.EnemyLevels()[0].PickupDuration(), 1.0f);  // a bare record's, not "Easy"'s
    EXPECT_FLOAT_EQ(rules.EnemyLevels()[0].EquilibriumSuccessRate(), 0.5f);
    EXPECT_FLOAT_EQ(rules.BottleParams()[0].RotationRate(), 1.0f);
    ASSERT_EQ(rules.WaterParams().size(), 1u);
    const auto& need = rules.WaterParams()[0].GetNeedPower(0);
    // A list given in the file replaces the default list as a whole, while the absent failure list
    // keeps its default of one element. Element 0 therefore exists in both, which matters to code
    // that throws with it.
    EXPECT_EQ(need.SuccessPowers(), (std::vector<float>{120.0f, 130.0f}));
    EXPECT_EQ(need.FailurePowers(), std::vector<float>{1.0f});
    EXPECT_EQ(rules.NeedWinSuccessMin(), 2);
    EXPECT_FLOAT_EQ(rules.ThrowMaxPower(), 300.0f);
    EXPECT_FLOAT_EQ(assets.motionParam().WarningDuration(), 0.25f);
    EXPECT_EQ(assets.motionParam().WarningSuccessCurve().length(), 0);

    // The match record reads the loaded rule book.
    auto& record = assets.gameTemporaryParam();
    // The volume is chosen before the reset, so that the match is prepared from this choice. The
    // speed expected below is then 400 * 0.875 = 350.
    record.SetWaterIdx(0);
    record.ResetBattleParam();
    EXPECT_FLOAT_EQ(record.PlayerWaterRate(), 0.5f);
    EXPECT_FLOAT_EQ(record.GetBottleRotationSpeed(true), 400.0f * (0.75f + 0.5f * 0.25f));
    // Key counts cover only the top level of what the file holds, while the figures after them are
    // the values in force: TouchParam.json has 0 keys and still reports 0.3 s. A count of 1 level
    // also shows that a table in the file replaces the default one instead of adding to it.
    EXPECT_EQ(assets.Summary(),
              "GameLevelDesignParam.json: 4 keys; 1 levels, 1 bottles, 1 water volumes (1 fixed)\n"
              "MotionParam.json: 0 keys; 0 of 4 wobble curves\n"
              "SEParam.json: 0 keys; 0 sound effects\n"
              "EffectParam.json: 0 keys; 0 effects\n"
              "TouchParam.json: 0 keys; flicks within 0.3 s and 30x30 px, swipes from 50x50 px\n"
              "BootOptionParam.json: 1 keys; boot continues to \"Next\"\n"
              "PowerGaugeParam.json: 1 keys; 1 bottle tables, fades out in 1 s");
    EXPECT_EQ(assets.bootOptionParam().DebugSceneName(), "");
    const auto& gaugeWater = assets.powerGaugeParam().SuccessDatas()[0].Waters()[0];
    EXPECT_FLOAT_EQ(gaugeWater.CursorMoveDuration(), 1.0f);
    EXPECT_FLOAT_EQ(gaugeWater.SuccessRate(), 0.5f);
    EXPECT_FLOAT_EQ(gaugeWater.ReversSuccessRate(), 0.5f);
    EXPECT_TRUE(assets.seParam().SoundEffects().empty());
    EXPECT_TRUE(assets.effectParam().Effects().empty());
}

TEST_F(ParameterAssetsTest, ModelsAreRegisteredTemplatesByName) {
    // The template has to be registered before the load, because names are looked up while the
    // rules are read. The comparison at the end checks that the loaded model equals this template.
    const engine::ObjectTemplate model("EnemyModel", [](engine::Transform* parent) -> engine::GameObject& {
        return engine::Runtime::Current().CreateGameObject("EnemyModel", parent);
    });
    engine::Resources::Register("EnemyModel", model);
    json rules = ReadShipped(kRules);
    rules["m_EnemyLevelParams"][0]["m_Model"] = "EnemyModel";
    rules["m_BottleParams"][0]["m_Model"] = "";
    WriteShipped();
    // WriteShipped has just written this same file, so the altered version has to come second.
    Write(kRules, rules);
    const ParameterAssets assets(world.dataDir());
    EXPECT_TRUE(assets.gameLevelDesignParam().EnemyLevels()[0].Model() == model);
    EXPECT_FALSE(assets.gameLevelDesignParam().BottleParams()[0].Model());
}

// Each row damages the shipped set and expects the file, the path of the field and the rule. Path
// indexes count from 0, so m_WaterParams[3] is the fourth volume. Rows lean on shipped values:
// raising m_NeedWinRoundMin to 4 fails because the shipped maximum is 3, and the message names the
// maximum. The value 18446744073709551615 is 2^64 - 1, which must be refused rather than wrapped
// into a 32-bit integer.
TEST_F(ParameterAssetsTest, EachInvalidAssetNamesFileFieldAndRule) {
    const struct {
        const char* file;
        // Edits the parsed file in place. Some edits leave a file that is sound by itself and
        // fails only against another one: with the gauge's second table removed, the two bottles
        // of the rules are no longer covered.
        std::function<void(json&)> breakIt;
        // Matched as a part of the whole message, so a row may leave off the closing "(is ...)" or
        // "(has ...)".
        const char* error;  // "<field>: <rule>" as it follows the file
    } cases[] = {
        {kRules, [](json& j) { j["m_ThrowMinPower"] = "low"; },
         "m_ThrowMinPower: must be a number (is \"low\")"},
        {kRules,
         [](json& j) {
             // A braced list whose items are not name and value pairs becomes a JSON array, so the
             // text lands at index 1 and the expected path ends in [1].
             j["m_WaterParams"][0]["m_NeedPowers"][1]["m_SuccessPowers"] = {100, "x"};
         },
         "m_WaterParams[0].m_NeedPowers[1].m_SuccessPowers[1]: must be a number"},
        {kRules, [](json& j) { j["m_NeedWinRoundMin"] = 2.5; }, "m_NeedWinRoundMin: must be an integer"},
        {kRules, [](json& j) { j["m_EnemyLevelParams"] = json::array(); },
         "m_EnemyLevelParams: needs at least 1 entries (has 0)"},
        {kRules, [](json& j) { j["m_BottleParams"] = json::array(); },
         "m_BottleParams: needs at least 1 entries"},
        {kRules, [](json& j) { j["m_WaterParams"] = json::array(); },
         "m_WaterParams: needs at least 1 entries"},
        {kRules, [](json& j) { j["m_WaterParams"][3].erase("m_NeedPowers"); },
         "m_WaterParams[3].m_NeedPowers: needs one entry per bottle type (2) (has 0)"},
        {kRules,
         [](json& j) {
             // The inner braces make an object with one key, appended as a third bottle. The new
             // bottle is not what gets reported: the first volume is, because it has needed powers
             // for two bottles only.
             j["m_BottleParams"].push_back({{"m_BottleName", "500 ml"}});
         },
         "m_WaterParams[0].m_NeedPowers: needs one entry per bottle type (3) (has 2)"},
        {kRules, [](json& j) { j["m_WaterParams"][8]["m_NeedPowers"][0]["m_FailurePowers"] = json::array(); },
         "m_WaterParams[8].m_NeedPowers[0].m_FailurePowers: needs at least 1 entries (has 0)"},
        {kRules, [](json& j) { j["m_EnemyLevelParams"][1]["m_PlayerLeadSuccessRate"] = 1.5; },
         "m_EnemyLevelParams[1].m_PlayerLeadSuccessRate: must lie in [0, 1] (is 1.5)"},
        {kRules, [](json& j) { j["m_BottleParams"][0]["m_RotationRate"] = -0.1; },
         "m_BottleParams[0].m_RotationRate: must lie in [0, 1]"},
        {kRules, [](json& j) { j["m_WaterParams"][0]["m_WaterRate"] = 0.05; },
         "m_WaterParams[0].m_WaterRate: must lie in [0.1, 1] (is 0.05)"},
        {kRules, [](json& j) { j["m_SuccessWarningAngle"] = 200; },
         "m_SuccessWarningAngle: must lie in [0, 180] (is 200)"},
        {kRules, [](json& j) { j["m_LandingWarningSuccessRate"] = -0.5; },
         "m_LandingWarningSuccessRate: must lie in [0, 1]"},
        {kRules, [](json& j) { j["m_WarningRangeRate"] = 6; },
         "m_WarningRangeRate: must lie in [0, 5] (is 6)"},
        {kRules, [](json& j) { j["m_NeedWinRoundMin"] = 0; }, "m_NeedWinRoundMin: must be at least 1 (is 0)"},
        {kRules, [](json& j) { j["m_NeedWinRoundMin"] = 4; },
         "m_NeedWinRoundMax: must not be less than m_NeedWinRoundMin (4) (is 3)"},
        {kRules, [](json& j) { j["m_NeedWinRoundMax"] = 100; },
         "m_NeedWinRoundMax: must be at most 99 (is 100)"},
        {kRules, [](json& j) { j["m_NeedWinRoundMax"] = 18446744073709551615u; },
         "m_NeedWinRoundMax: must fit a 32-bit integer (is 18446744073709551615)"},
        {kRules, [](json& j) { j["m_ThrowMaxPower"] = 50; },
         "m_ThrowMaxPower: must be greater than m_ThrowMinPower (50) (is 50)"},
        {kRules,
         [](json& j) {
             // This entry has no m_NeedPowers either, but the message expected is about having
             // nothing to draw from, so the rule of one entry per bottle must not be reported
             // ahead of it.
             j["m_WaterParams"] = json::array({{{"m_WaterName", "Random"}, {"m_IsRandom", true}}});
         },
         "m_WaterParams: a random volume needs at least one fixed (non-random) volume to draw from"},
        {kRules, [](json& j) { j["m_ThrowMinPowr"] = 60; }, "m_ThrowMinPowr: is not a field of this asset"},
        {kRules, [](json& j) { j["m_BottleParams"][1]["m_BottleSprit"] = "x"; },
         "m_BottleParams[1].m_BottleSprit: is not a field of this asset"},
        {kRules, [](json& j) { j["m_EnemyLevelParams"][2]["m_Model"] = "Nobody"; },
         "m_EnemyLevelParams[2].m_Model: no object template is registered as \"Nobody\""},
        {kRules, [](json& j) { j["m_BottleParams"][1]["m_WaterSprite"] = "no_such_picture"; },
         "m_BottleParams[1].m_WaterSprite: no sprite is registered as \"no_such_picture\""},
        {kMotion, [](json& j) { j["m_WarningDuration"] = 0; },
         "m_WarningDuration: must be greater than 0 (is 0)"},
        {kMotion, [](json& j) { j["m_CountdownInterval"] = -1; },
         "m_CountdownInterval: must be greater than 0"},
        {kMotion,
         [](json& j) {
             // Three numbers, as for one angle per axis, are refused and not converted; the field
             // takes four.
             j["m_BottleOffsetRotation"] = {90, 0, 0};
         },
         "m_BottleOffsetRotation: must be an array of 4 numbers"},
        {kMotion, [](json& j) { j["m_WarningSuccessCurve"][0].erase("value"); },
         "m_WarningSuccessCurve[0].value: is required"},
        {kSE, [](json& j) { j["m_SoundEffects"][1]["m_SEType"] = "Fanfare"; },
         "m_SoundEffects[1].m_SEType: must be a member of SEParam.SEType (is \"Fanfare\")"},
        {kSE, [](json& j) { j["m_SoundEffects"][0]["m_SEType"] = 3; },
         "m_SoundEffects[0].m_SEType: must be a string (is 3)"},
        {kSE, [](json& j) { j["m_SoundEffects"][0].erase("m_SEType"); },
         "m_SoundEffects[0].m_SEType: is required"},
        {kSE, [](json& j) { j["m_SoundEffects"][2]["m_Clip"] = "se_fanfare"; },
         "m_SoundEffects[2].m_Clip: no sound clip is registered as \"se_fanfare\""},
        {kSE, [](json& j) { j["m_SoundEffects"][3].erase("m_Clip"); },
         "m_SoundEffects[3].m_Clip: is required"},
        {kSE, [](json& j) { j["m_SoundEffects"] = "all"; }, "m_SoundEffects: must be an array"},
        {kSE, [](json& j) { j["m_SoundEffects"][0]["m_Volume"] = 0.5; },
         "m_SoundEffects[0].m_Volume: is not a field of this asset"},
        {kEffect, [](json& j) { j["m_Effects"][4]["m_EffectType"] = "BattleWinCenter"; },
         "m_Effects[4].m_EffectType: must be a member of EffectParam.EffectType (is \"BattleWinCenter\")"},
        {kEffect, [](json& j) { j["m_Effects"][0]["m_EffectType"] = 2; },
         "m_Effects[0].m_EffectType: must be a string (is 2)"},
        {kEffect, [](json& j) { j["m_Effects"][1]["m_Template"] = "EffectRainbow"; },
         "m_Effects[1].m_Template: no object template is registered as \"EffectRainbow\""},
        {kEffect, [](json& j) { j["m_Effects"][1]["m_Template"] = ""; },
         "m_Effects[1].m_Template: must name an object template"},
        {kEffect, [](json& j) { j["m_Effects"][5].erase("m_Template"); },
         "m_Effects[5].m_Template: is required"},
        {kTouch, [](json& j) { j["m_FlickMaxTime"] = 0; }, "m_FlickMaxTime: must be greater than 0 (is 0)"},
        {kTouch,
         [](json& j) {
             // One axis at 0 is enough for a refusal, and the message quotes the whole pair so
             // that the bad axis can be seen.
             j["m_SwipeMinRange"] = {50, 0};
         },
         "m_SwipeMinRange: must be greater than 0 on both axes (is [50, 0])"},
        {kTouch,
         [](json& j) {
             // Here x is bad and y is good, the reverse of the row before. A check of a single
             // axis would let one of the two rows through.
             j["m_FlickMinRange"] = {-30, 30};
         },
         "m_FlickMinRange: must be greater than 0 on both axes (is [-30, 30])"},
        {kTouch,
         [](json& j) {
             // The surplus number is refused, not dropped, although the first two would make a
             // valid range.
             j["m_SwipeMinRange"] = {50, 50, 50};
         },
         "m_SwipeMinRange: must be an array of 2 numbers [x, y]"},
        {kTouch, [](json& j) { j["m_FlickMinRange"] = 30; }, "m_FlickMinRange: must be an array (is 30)"},
        {kTouch,
         [](json& j) {
             // The value would do as a range; it is the name that is refused. Without that rule a
             // misspelt key would leave its field at the default with no sign of it.
             j["m_SwipeMaxRange"] = {50, 50};
         },
         "m_SwipeMaxRange: is not a field of this asset"},
        {kBoot, [](json& j) { j.erase("m_ReleaseSceneName"); },
         "m_ReleaseSceneName: must name the scene that follows boot"},
        {kBoot, [](json& j) { j["m_ReleaseSceneName"] = "Boot"; },
         "m_ReleaseSceneName: must name the scene that follows boot, not the entry scene \"Boot\" itself"},
        {kBoot, [](json& j) { j["m_ReleaseSceneName"] = "Debug"; },
         "m_ReleaseSceneName: must name the scene that follows boot, not the entry scene \"Debug\" itself"},
        {kGauge, [](json& j) { j["m_FadeoutDuration"] = 0; },
         "m_FadeoutDuration: must be greater than 0 (is 0)"},
        {kGauge, [](json& j) { j["m_SuccessDatas"].erase(1); },
         "m_SuccessDatas: needs at least 2 entries (has 1)"},
        {kGauge, [](json& j) { j["m_SuccessDatas"][0]["m_WaterDatas"] = json::array({json::object()}); },
         "m_SuccessDatas[0].m_WaterDatas: needs at least 9 entries (has 1)"},
        {kGauge, [](json& j) { j["m_SuccessDatas"][1]["m_WaterDatas"][3]["m_SuccessRate"] = 0.4; },
         "m_SuccessDatas[1].m_WaterDatas[3].m_SuccessRate: must lie in [0.5, 1] (is 0.4)"},
        {kGauge, [](json& j) { j["m_SuccessDatas"][0]["m_WaterDatas"][0]["m_CursorMoveDuration"] = 0; },
         "m_SuccessDatas[0].m_WaterDatas[0].m_CursorMoveDuration: must be greater than 0 (is 0)"},
    };
    for (const auto& c : cases) {
        // The shipped files are read afresh for each row and all of them are written again, so the
        // damage of one row cannot reach the next.
        std::map<std::string, json> files;
        for (const char* file : kFiles) files[file] = ReadShipped(file);
        c.breakIt(files[c.file]);
        for (const auto& [file, content] : files) Write(file.c_str(), content);
        // A row that loads without an error fails here as well, since the empty result does not
        // contain the expected text.
        EXPECT_THAT(LoadError(), HasSubstr(std::string(c.file) + ": " + c.error));
    }
}

TEST_F(ParameterAssetsTest, TablesResolveClipsAndTemplatesByNameInFileOrder) {
    WriteShipped();
    // Both entries have the type Countdown. Entries of one type are neither merged nor refused,
    // and the indexes checked below rely on the table keeping them in file order.
    Write(kSE, json::parse(R"({"m_SoundEffects": [
        {"m_SEType": "Countdown", "m_Clip": ""},
        {"m_SEType": "Countdown", "m_Clip": "se_countdown_beep"}
    ]})"));
    // Two effect types share one template here, so a template is not tied to a single type.
    Write(kEffect, json::parse(R"({"m_Effects": [
        {"m_EffectType": "Lose2D", "m_Template": "EffectWin2D"},
        {"m_EffectType": "Win2D", "m_Template": "EffectWin2D"}
    ]})"));
    const ParameterAssets assets(world.dataDir());

    const auto& sounds = assets.seParam().SoundEffects();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].SEType(), game::SEParam::SEType::Countdown);
    EXPECT_TRUE(sounds[0].Clip().empty()) << "\"\" is a deliberately silent entry";
    EXPECT_TRUE(sounds[1].Clip() == content::SoundLibrary::Find(content::kCountdownBeepSound));
    EXPECT_FALSE(sounds[1].Clip().empty());

    const auto& effects = assets.effectParam().Effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].EffectType(), game::EffectParam::EffectType::Lose2D);
    EXPECT_EQ(effects[1].EffectType(), game::EffectParam::EffectType::Win2D);
    // The table must hold what a direct lookup of the same name returns, not merely some template.
    EXPECT_TRUE(effects[0].Template() == engine::Resources::Load("EffectWin2D"));
    EXPECT_TRUE(effects[1].Template());
}

// Text no editor writes: each reader refuses it in one line of printable ASCII that still names
// the file, the field and the rule.
TEST_F(ParameterAssetsTest, HostileTextIsRefusedInOnePrintableLine) {
    const game::GameLevelDesignParam rules;  // the gauge row fails before its tables meet the rules
    const content::RegisteredAssetNames names;
    using engine::ReadAsset;
    // One reader per file, called on the text with no folder in between, so a case needs no
    // complete set. Readers of assets that name clips, sprites or templates take `names`, and the
    // gauge takes the rules it is measured against. The lambdas hold both by reference, which
    // works because both are declared before this map and outlive it.
    const std::map<std::string, std::function<void(std::string_view)>> readers = {
        {kRules, [&](std::string_view t) { (void)ReadAsset<game::GameLevelDesignParam>(t, kRules, names); }},
        {kMotion, [](std::string_view t) { (void)ReadAsset<game::MotionParam>(t, kMotion); }},
        {kSE, [&](std::string_view t) { (void)ReadAsset<game::SEParam>(t, kSE, names); }},
        {kEffect, [&](std::string_view t) { (void)ReadAsset<game::EffectParam>(t, kEffect, names); }},
        {kTouch, [](std::string_view t) { (void)ReadAsset<game::TouchParam>(t, kTouch); }},
        {kBoot, [](std::string_view t) { (void)ReadAsset<game::BootOptionParam>(t, kBoot); }},
        {kGauge, [&](std::string_view t) { (void)ReadAsset<game::PowerGaugeParam>(t, kGauge, rules); }},
    };
    // The list gets 49 more ones after the first: 2 + 98 + 1 = 101 characters, more than the 80
    // that a message quotes before it puts "...".
    std::string ones = "[1";
    for (int i = 1; i < 50; ++i) ones += ",1";
    ones += "]";
    // Raw literals leave the backslash to the JSON parser: \n in them becomes a real newline in
    // the value, and the message has to show it escaped again. The ordinary literals put the bytes
    // themselves into the text. In the MotionParam.json row, \xff is the 19th byte, hence column
    // 19, and that byte cannot occur in UTF-8.
    const struct {
        const char* file;
        std::string text;
        std::string error;
    } cases[] = {
        // A number beyond a double's range is not a syntax error to the parser.
        {kTouch, R"({"m_FlickMaxTime": 1e400})", "malformed JSON: number overflow parsing '1e400'"},
        {kMotion, "{\"m_ThrowTime\": \"\x7f\xff\"}",
         "malformed JSON: parse error at line 1, column 19: syntax error while parsing value - invalid "
         "string: ill-formed UTF-8 byte; last read: '\"\\x7f\\xff'"},
        {kEffect, "{\"m_Effects\": [{\"m_EffectType\": \"Win2D\", \"m_Template\": \"Effect\x7fWin\"}]}",
         R"(m_Effects[0].m_Template: no object template is registered as "Effect\u007fWin")"},
        {kSE, R"({"m_SoundEffects": [{"m_SEType": "Count\ndown", "m_Clip": ""}]})",
         R"(m_SoundEffects[0].m_SEType: must be a member of SEParam.SEType (is "Count\ndown"))"},
        {kBoot, R"({"m_ReleaseSceneName": "Next", "bad\nkey": 1})",
         R"("bad\nkey": is not a field of this asset)"},
        {kBoot, R"({"m_ReleaseSceneName": "Next", "": 1})", R"("": is not a field of this asset)"},
        {kBoot, R"({"m_ReleaseSceneName": "Next", "m_DebugSceneName": "\u00e9"})", ""},
        {kRules, R"({"m_EnemyLevelParams": [{"m_levelName": "A", "m_Model": "\u0001"}]})",
         R"(m_EnemyLevelParams[0].m_Model: no object template is registered as "\u0001")"},
        {kGauge, R"({"m_SuccessDatas": [{"m_WaterDatas": [{"m_Cursor\tMoveDuration": 1}]}]})",
         R"(m_SuccessDatas[0].m_WaterDatas[0]."m_Cursor\tMoveDuration": is not a field of this asset)"},
        // A long value is cut short.
        {kTouch, R"({"m_FlickMaxTime": )" + ones + "}",
         "m_FlickMaxTime: must be a number (is " + ones.substr(0, 80) + "...)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        try {
            // A row whose file has no reader makes at() throw std::out_of_range, which the handler
            // below does not catch, so the mistake fails the test.
            readers.at(c.file)(c.text);
        } catch (const engine::AssetError& e) {
            error = e.what();
        }
        // The message is compared in full, unlike the partial match in the table of invalid
        // assets, so a stray line break, a raw control character or extra text at the end fails
        // too.
        EXPECT_EQ(error, c.error.empty() ? "" : std::string(c.file) + ": " + c.error);
    }
}

// Only two files of the set are written. The rules are read before the motion file and the load
// stops at the first failure, so the absence of the others does not show up in the errors.
TEST_F(ParameterAssetsTest, UnreadableFilesStopTheLoad) {
    Write(kRules, ReadShipped(kRules));
    // The object breaks off after a comma, so the parser itself gives up.
    Write(kMotion, std::string(R"({"m_ThrowTime": 0.5,)"));
    EXPECT_THAT(LoadError(), HasSubstr("MotionParam.json: malformed JSON"));
    // This text is valid JSON, so it gets past the parser and fails because the top level is an
    // array.
    Write(kMotion, std::string("[1, 2]"));
    EXPECT_THAT(LoadError(), HasSubstr("MotionParam.json: (top level): must be a JSON object"));
    // The motion file is still wrong at this point. The error moves to the rules because they are
    // read first.
    std::filesystem::remove(world.dataDir() / kRules);
    EXPECT_THAT(LoadError(), HasSubstr("GameLevelDesignParam.json: cannot be read"));
}

// Repeated calls of Load() must return the same object, because other code keeps pointers into it.
// Asking for a particular folder once the set exists is a std::logic_error, as the caller would
// otherwise get values from elsewhere. Another test in the same process may have loaded the set
// already, so nothing here depends on its contents.
TEST_F(ParameterAssetsTest, TheRunKeepsOneSharedSet) {
    ParameterAssets& shared = ParameterAssets::Load();
    EXPECT_EQ(&ParameterAssets::Load(), &shared);
    EXPECT_EQ(&shared.gameTemporaryParam(), &ParameterAssets::Load().gameTemporaryParam());
    EXPECT_THROW(ParameterAssets::Load(world.dataDir()), std::logic_error);
    // Checked after the refused call, to show that the attempt left the shared set in place.
    EXPECT_EQ(&ParameterAssets::Shared(), &shared) << "whichever folder it came from";
}

}  // namespace
