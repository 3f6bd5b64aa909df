#include <gtest/gtest.h>

#include <cstdlib>

#include "BattleScene.h"
#include "GaugeFinger.h"
#include "engine/core/Random.h"

namespace {

using battle_test::BattleScene;
using battle_test::GaugeFinger;
using game::UIPowerGauge;
using LandingType = UIPowerGauge::LandingType;

// Plays the main game scene's part in the battle: a pickup for the player's character whenever
// it and its bottle are idle, each result of the gauge as the player's throw, and the final poses.
class SceneDriver {
public:
    explicit SceneDriver(BattleScene& scene) : m_Scene(scene) { scene.gauge->OnResultAction.Add(m_Handler); }
    ~SceneDriver() {
        if (m_Scene.gauge) m_Scene.gauge->OnResultAction.Remove(m_Handler);
    }
    SceneDriver(const SceneDriver&) = delete;
    SceneDriver& operator=(const SceneDriver&) = delete;

    // What the scene's battle state does in its update.
    void Battle() {
        game::CharaController& chara = *m_Scene.player;
        if (m_Scene.record().IsFinishBattle()) return;
        if (!chara.IsReadyBottleThrow() && chara.IsReadyBottlePickup()) chara.PickupBottle();
    }

    void StrikePoses() {
        const bool isWin = m_Scene.record().IsWin();
        for (game::CharaController* chara : {m_Scene.player.Get(), m_Scene.enemy.Get()}) {
            if (chara->IsPlayer() == isWin) {
                chara->VictoryPose();
            } else {
                chara->DefeatPose();
            }
        }
    }

    std::vector<UIPowerGauge::Result> results;

private:
    void OnResult(const UIPowerGauge::Result& result) {
        results.push_back(result);
        m_Scene.player->ThrowBottle(game::TouchController::SwipeDirection::Up, {0.0f, result.throwPower},
                                    result.landingType == LandingType::None, false, result.landingType);
    }

    BattleScene& m_Scene;
    engine::Delegate<const UIPowerGauge::Result&> m_Handler =
        engine::Delegate<const UIPowerGauge::Result&>::From(
            [this](const UIPowerGauge::Result& result) { OnResult(result); });
};

// A whole battle, headless: the player aims through touches, in turn at the clean upright band,
// below every band, at the clean upside-down band and below again, against the "Hard" opponent,
// until one side leads by N = 3.
TEST(DuelTest, TouchDrivenGaugeAgainstTheOpponentUntilOneSideLeadsByN) {
    engine::Random::InitState(20250101);
    BattleScene scene({.enemyLevelIdx = 2, .needWinIdx = 1, .withServices = true, .withGauge = true});
    SceneDriver driver(scene);
    GaugeFinger finger(scene);
    const game::GameTemporaryParam& record = scene.record();
    const int n = record.GetNeedSuccessCount();
    ASSERT_EQ(n, 3);

    constexpr LandingType kPlan[] = {LandingType::Landing, LandingType::None, LandingType::ReversLanding,
                                     LandingType::None};
    constexpr float kBelowEveryBand = 0.1f;
    std::vector<LandingType> aimed;
    for (int frame = 0; frame < 60 * 300 && !record.IsFinishBattle(); ++frame) {
        driver.Battle();
        if (scene.gauge->CurrState() == UIPowerGauge::State::TouchDown && finger.IsShown()) {
            const LandingType aim = kPlan[aimed.size() % std::size(kPlan)];
            float rate = kBelowEveryBand;
            if (aim == LandingType::Landing) {
                rate = GaugeFinger::BandCentre(*scene.gauge->m_RangeTransforms[0], finger.GaugeHeight());
            } else if (aim == LandingType::ReversLanding) {
                rate =
                    GaugeFinger::BandCentre(*scene.gauge->m_ReversRangeTransforms[0], finger.GaugeHeight());
            }
            aimed.push_back(aim);
            ASSERT_GE(finger.AimAt(rate), 0.0f);
        } else {
            scene.world.Step();
        }
    }
    ASSERT_TRUE(record.IsFinishBattle());

    // Every aim hit its band and was thrown with that band's power.
    ASSERT_EQ(driver.results.size(), aimed.size());
    for (std::size_t i = 0; i < aimed.size(); ++i) EXPECT_EQ(driver.results[i].landingType, aimed[i]) << i;
    EXPECT_EQ(scene.world.log().CountContaining("PlayerThrowPower: "), static_cast<int>(aimed.size()));
    EXPECT_GE(scene.world.log().Count("Enemy.Throw"), 1) << "both sides played";

    // The shown lead is exactly N, and the after-landing counts agree with it.
    EXPECT_EQ(std::abs(record.SubSuccessCount()), n);
    EXPECT_EQ(record.PlayerSuccessCount(), record.PlayerSuccessCountAfterLanding());
    EXPECT_EQ(record.EnemySuccessCount(), record.EnemySuccessCountAfterLanding());
    EXPECT_GT(record.PlayerSuccessCount(), 0);
    EXPECT_GT(record.EnemySuccessCount(), 0) << "a contested match with this seed";

    // The finish: the gauge goes down, both sides stop, and take their poses from Idle.
    scene.world.Step(2);
    EXPECT_EQ(scene.gauge->CurrState(), UIPowerGauge::State::Idle);
    EXPECT_EQ(scene.gauge->m_AlphaGroup->alpha(), 0.0f);
    const int enemyThrows = scene.world.log().Count("Enemy.Throw");
    scene.world.Step(300);
    EXPECT_EQ(scene.world.log().Count("Enemy.Throw"), enemyThrows) << "no throw once the battle is decided";
    EXPECT_TRUE(scene.player->IsIdle());
    EXPECT_TRUE(scene.enemy->IsIdle());
    driver.StrikePoses();
    scene.world.Step(30);
    game::CharaController& winner = record.IsWin() ? *scene.player : *scene.enemy;
    game::CharaController& loser = record.IsWin() ? *scene.enemy : *scene.player;
    EXPECT_EQ(winner.CurrState(), game::CharaController::State::Victory);
    EXPECT_EQ(loser.CurrState(), game::CharaController::State::Defeat);
    EXPECT_TRUE(winner.GetComponentInChildren<engine::Animator>()->IsInState(content::kCharaVictoryState));
    EXPECT_TRUE(loser.GetComponentInChildren<engine::Animator>()->IsInState(content::kCharaDefeatState));
}

}  // namespace
