#include <gtest/gtest.h>

#include <fmt/format.h>

#include "BattleScene.h"
#include "BottleScene.h"
#include "engine/core/Random.h"

namespace {

using battle_test::Access;
using battle_test::BattleScene;
using battle_test::LandingType;
using battle_test::WriteAssets;
using EnemyState = game::EnemyController::State;

// A frame time that sums exactly, so that the levels' waits are whole numbers of frames.
constexpr float kFrame = 1.0f / 64.0f;

// Steps until the log has one more line `line` than now; returns the frames stepped and counts,
// after each, the frames in which `ready` held. -1 when it never comes.
int StepUntilLogged(BattleScene& scene, const char* line, const std::function<bool()>& ready,
                    int& readyFrames, int maxFrames = 2000) {
    const int before = scene.world.log().Count(line);
    readyFrames = 0;
    for (int frame = 1; frame <= maxFrames; ++frame) {
        scene.world.Step(1, kFrame);
        if (ready()) ++readyFrames;
        if (scene.world.log().Count(line) > before) return frame;
    }
    return -1;
}

// "Easy": pickup after 1 s, throw after 1.5 s, each counted only while the character is ready.
TEST(EnemyControllerTest, WaitsCountOnlyWhileTheCharacterIsReady) {
    BattleScene scene({.startBattle = false});
    game::CharaController& chara = *scene.enemy;
    const auto readyToPickup = [&] { return chara.IsReadyBottlePickup(); };
    const auto readyToThrow = [&] { return chara.IsReadyBottleThrow(); };
    int ready = 0;

    // The countdown, however long, counts nothing.
    scene.world.Step(300, kFrame);
    EXPECT_EQ(scene.world.log().Count("Enemy.Pickup"), 0);
    EXPECT_EQ(scene.enemyAI->CurrState(), EnemyState::Idle);
    EXPECT_TRUE(chara.IsReadyBottlePickup());

    scene.record().SetIsStartBattle(true);
    EXPECT_EQ(StepUntilLogged(scene, "Enemy.Pickup", readyToPickup, ready), 64);
    EXPECT_EQ(ready, 64);
    // Not ready to throw for the first BottleResetStartTime of the pickup, which is not counted.
    const int framesToThrow = StepUntilLogged(scene, "Enemy.Throw", readyToThrow, ready);
    EXPECT_EQ(ready, 96);
    EXPECT_GT(framesToThrow, 96);
    EXPECT_EQ(scene.world.log().Count("Enemy.Idle"), 2) << "the throw hands over to Idle at once";

    // The bottle flies, lands and is reacted to before the character is ready again.
    const int framesToPickup = StepUntilLogged(scene, "Enemy.Pickup", readyToPickup, ready);
    EXPECT_EQ(ready, 64);
    EXPECT_GT(framesToPickup, 64 + 96) << "the flight and the reaction count for nothing";
}

// The throw succeeds when the draw is at most the rate: the seeded draw r succeeds at rate r and
// fails at rate r - 0.01. The power comes from the list for the outcome, the landing is forced.
TEST(EnemyControllerTest, SuccessDrawIncludesTheRateAndPicksThePowerList) {
    constexpr std::uint64_t kSeed = 424242;
    engine::Random::InitState(kSeed);
    const float draw = engine::Random::value();
    const struct {
        float rate;
        bool success;
    } cases[] = {{draw, true}, {draw - 0.01f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.success ? "at the rate" : "above the rate");
        battle_test::TempDir dir;
        WriteAssets(dir.path(),
                    {{content::ParameterAssets::kGameLevelDesignParamFile, [&](nlohmann::json& rules) {
                          rules["m_EnemyLevelParams"][0]["m_EquilibriumSuccessRate"] = c.rate;
                      }}});
        BattleScene scene({.assetsDir = dir.path()});
        ASSERT_FLOAT_EQ(scene.record().GetEnemySuccessRate(), c.rate);
        // Nothing else draws before the throw: the water is fixed and nothing has landed.
        engine::Random::InitState(kSeed);
        int ready = 0;
        ASSERT_GT(StepUntilLogged(
                      scene, "Enemy.Throw", [] { return false; }, ready),
                  0);

        EXPECT_EQ(scene.world.log().Count(fmt::format("SuccessRate: {0} -> IsSuccess: {1}", c.rate,
                                                      c.success ? "True" : "False")),
                  1);
        const game::BottleController& bottle = *scene.enemyBottle;
        EXPECT_TRUE(Access::IsForceResult(bottle));
        EXPECT_EQ(Access::Result(bottle), c.success);
        EXPECT_EQ(Access::ForceLandingType(bottle), LandingType::None);
        const auto& need = scene.enemyNeed();
        const std::vector<float>& powers = c.success ? need.SuccessPowers() : need.FailurePowers();
        EXPECT_NE(std::find(powers.begin(), powers.end(), Access::ThrowPower(bottle)), powers.end())
            << Access::ThrowPower(bottle);
    }
}

// Decided on the after-landing counts while the opponent holds its bottle: it stops for good.
TEST(EnemyControllerTest, StopsForGoodWhenTheBattleEndsWhileItWaitsToThrow) {
    BattleScene scene;
    int ready = 0;
    ASSERT_GT(StepUntilLogged(
                  scene, "Enemy.Pickup", [] { return false; }, ready),
              0);
    scene.world.Step(20, kFrame);
    ASSERT_EQ(scene.enemyAI->CurrState(), EnemyState::Pickup);

    scene.record().SetPlayerSuccessCountAfterLanding(scene.record().GetNeedSuccessCount());
    ASSERT_FALSE(scene.record().IsBattle());
    scene.world.Step(1, kFrame);
    EXPECT_EQ(scene.enemyAI->CurrState(), EnemyState::None);

    // Even were the battle on again, the machine stays stopped and no throw is ever made.
    scene.record().SetPlayerSuccessCountAfterLanding(0);
    scene.world.Step(400, kFrame);
    EXPECT_EQ(scene.enemyAI->CurrState(), EnemyState::None);
    EXPECT_EQ(scene.world.log().Count("Enemy.Throw"), 0);
    EXPECT_EQ(scene.enemy->CurrState(), game::CharaController::State::Pickup) << "holding its bottle";
}

// Each level's model is spawned under the opponent's object and taken up by its character.
TEST(EnemyControllerTest, SpawnsTheLevelsModelForItsCharacter) {
    for (int level = 0; level < 3; ++level) {
        BattleScene scene({.enemyLevelIdx = level, .startBattle = false});
        const std::string expected = content::kEnemyCharaModelNames[static_cast<std::size_t>(level)];
        SCOPED_TRACE(expected);
        EXPECT_EQ(scene.record().GetEnemyParam().Model().name(), expected);
        engine::Transform* model = scene.enemy->transform().Find(expected);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->localPosition(), engine::Vector3(0.0f)) << "the template's own placement";
        ASSERT_TRUE(scene.enemyAnimator);
        EXPECT_EQ(&scene.enemyAnimator->gameObject(), &model->gameObject());
    }
}

}  // namespace
