#include <gtest/gtest.h>

#include "BattleScene.h"
#include "BottleScene.h"

#include <fmt/format.h>

#include "content/EffectTemplates.h"
#include "engine/physics/Collider.h"

namespace {

using battle_test::BottleScene;
using battle_test::LandingType;

// Lands one imposed outcome and waits for the bottle to be idle again.
void Land(BottleScene& scene, LandingType imposed) {
    scene.record().ResetBattleParam();  // so that no landing decides the match
    scene.Throw(100.0f, false, false, imposed);
    ASSERT_TRUE(scene.StepUntilContact());
    ASSERT_TRUE(scene.StepUntilIdle(120));
}

TEST(CharaControllerTest, HearsItsBottlesLandingsOnlyWhileEnabled) {
    for (const bool isPlayer : {true, false}) {
        BottleScene scene({.isPlayer = isPlayer});
        EXPECT_EQ(scene.chara->IsPlayer(), isPlayer);
        EXPECT_EQ(scene.chara->LastLandingType(), LandingType::None);

        Land(scene, LandingType::ReversLanding);
        EXPECT_EQ(scene.chara->LastLandingType(), LandingType::ReversLanding);

        scene.chara->SetEnabled(false);
        Land(scene, LandingType::Drop);
        EXPECT_EQ(scene.chara->LastLandingType(), LandingType::ReversLanding)
            << "not listening while disabled";
        EXPECT_TRUE(scene.bottle->OnLandingAction.empty());

        scene.chara->SetEnabled(true);
        scene.chara->SetEnabled(false);
        scene.chara->SetEnabled(true);
        EXPECT_EQ(scene.bottle->OnLandingAction.size(), 1u) << "subscribed once, however often enabled";
        Land(scene, LandingType::Landing);
        EXPECT_EQ(scene.chara->LastLandingType(), LandingType::Landing);
    }
}

}  // namespace

// The full character, with its model, its bottle and the real physics.
namespace {

using battle_test::BattleScene;
using battle_test::WriteAssets;
using game::CharaController;
using CharaState = CharaController::State;
using Swipe = game::TouchController::SwipeDirection;

constexpr const char* kParameters[] = {"Pickup", "Throw", "Victory", "Defeat", "Success", "Failure"};

// The parameters that are on, by name.
std::vector<std::string> OnParameters(const engine::Animator& animator) {
    std::vector<std::string> on;
    for (const char* p : kParameters) {
        if (animator.GetBool(p)) on.emplace_back(p);
    }
    return on;
}

std::vector<std::string> Names(std::initializer_list<const char*> names) {
    return {names.begin(), names.end()};
}

// What one throw cycle of a character looked like, frame by frame.
struct Cycle {
    std::vector<std::string> lines;  // the Chara.* lines from the pickup on
    float closestHandToHome = 1e9f;  // during the pickup
    float releaseHeight = 0.0f;      // of the bottle, in the frame it left the hand
    float handHeightAtRelease = 0.0f;
    // Frames (from the first one of the state named) until: the character let go of the bottle,
    // its reaction was switched off, it was idle again.
    int throwFramesToRelease = -1;
    int reactionFramesOn = -1;
    int reactionFramesToIdle = -1;
    std::vector<std::string> pickupParams, throwParams, waitParams, reactionParams, idleParams;
    std::string emoji;  // the effect under the emoji anchor
};

// Steps one cycle of an idle character until it is idle again after its reaction; `drive` plays
// whoever commands it before each frame (the test for the player, nobody for the opponent).
Cycle WatchCycle(BattleScene& scene, CharaController& chara, game::BottleController& bottle,
                 engine::Animator& animator, engine::Transform& emoji, const std::function<void()>& drive) {
    Cycle c;
    engine::Transform& hand = *animator.GetBoneTransform(engine::HumanBodyBones::RightHand);
    engine::Transform& model = bottle.GetComponentInChildren<game::Bottle>()->transform();
    const engine::Vector3 home = bottle.transform().position();
    const std::size_t logStart = scene.world.log().lines().size();
    int throwStart = -1;
    int reactionStart = -1;
    bool released = false;
    for (int frame = 0; frame < 1200; ++frame) {
        drive();
        // The bottle is posed in its update from where the hand was left by the last frame.
        const float handBefore = hand.position().y;
        scene.world.Step();
        const CharaState state = chara.CurrState();
        if (state == CharaState::Pickup) {
            c.closestHandToHome = std::min(c.closestHandToHome, glm::distance(hand.position(), home));
            if (c.pickupParams.empty()) c.pickupParams = OnParameters(animator);
        }
        if (state == CharaState::Throw && throwStart < 0) {
            throwStart = frame;
            c.throwParams = OnParameters(animator);
        }
        if (!released && battle_test::Access::CurrState(bottle) == battle_test::State::Throw) {
            released = true;
            c.releaseHeight = model.position().y;
            c.handHeightAtRelease = handBefore;
            // The character let go in the frame before, which the bottle acts on in this one.
            c.throwFramesToRelease = frame - 1 - throwStart;
        }
        if (state == CharaState::LandingWait && c.waitParams.empty()) c.waitParams = OnParameters(animator);
        if ((state == CharaState::LandingSuccess || state == CharaState::LandingFailure) &&
            reactionStart < 0) {
            reactionStart = frame;
            c.reactionParams = OnParameters(animator);
        }
        if (reactionStart >= 0 && c.reactionFramesOn < 0 && OnParameters(animator).empty()) {
            c.reactionFramesOn = frame - reactionStart;
        }
        if (reactionStart >= 0 && state == CharaState::Idle) {
            c.reactionFramesToIdle = frame - reactionStart;
            c.idleParams = OnParameters(animator);
            break;
        }
    }
    const auto& lines = scene.world.log().lines();
    for (std::size_t k = logStart; k < lines.size(); ++k) {
        if (lines[k].text.starts_with("Chara.")) c.lines.push_back(lines[k].text);
    }
    if (emoji.childCount() > 0) c.emoji = emoji.GetChild(0)->gameObject().name();
    return c;
}

// The cycle's timings and poses, the same for both sides with the default motion parameters.
void ExpectCycleTimings(const Cycle& c, const game::MotionParam& motion) {
    const float dt = testing_support::TestWorld::kFrame;
    EXPECT_LT(c.closestHandToHome, 0.06f) << "the hand reaches down to the bottle at home";
    EXPECT_NEAR(c.releaseHeight, content::kCharaReleaseHandHeight, 0.005f);
    EXPECT_NEAR(c.handHeightAtRelease, content::kCharaReleaseHandHeight, 0.005f);
    // Let go in the first frame at BottleShotTime into the throw.
    EXPECT_GE(c.throwFramesToRelease * dt, motion.BottleShotTime() - 1e-4f);
    EXPECT_LT(c.throwFramesToRelease * dt, motion.BottleShotTime() + dt - 1e-4f);
    EXPECT_NEAR(c.reactionFramesOn * dt, motion.LandingReactionDuration(), dt + 1e-4f);
    EXPECT_NEAR(c.reactionFramesToIdle * dt, motion.LandingReactionDuration() + 0.5f, dt + 1e-4f);
    EXPECT_EQ(c.pickupParams, Names({"Pickup"}));
    EXPECT_EQ(c.throwParams, Names({"Throw"})) << "Pickup off as the throw starts";
    EXPECT_TRUE(c.waitParams.empty());
    EXPECT_TRUE(c.idleParams.empty());
}

bool IsOneOf(const std::string& name, std::initializer_list<game::EffectParam::EffectType> types) {
    for (const auto type : types) {
        if (name == content::EffectTemplateName(type)) return true;
    }
    return false;
}

}  // namespace

namespace {

using Effect = game::EffectParam::EffectType;

TEST(CharaCycleTest, PlayerPicksUpThrowsLandsAndReactsWithTheDefaultMotion) {
    BattleScene scene({.withEnemyAI = false, .withServices = true});
    CharaController& chara = *scene.player;
    ASSERT_TRUE(chara.IsReadyBottlePickup());
    const float power = scene.playerNeed().SuccessPowers()[0];
    int frame = 0;
    const Cycle c =
        WatchCycle(scene, chara, *scene.playerBottle, *scene.playerAnimator, *scene.playerEmoji, [&] {
            if (frame == 0) chara.PickupBottle();
            // The gauge's verdict, once the bottle sits in the hand.
            if (frame == 90) {
                ASSERT_TRUE(chara.IsReadyBottleThrow());
                chara.ThrowBottle(Swipe::Up, {0.0f, power}, false, false, LandingType::Landing);
            }
            ++frame;
        });
    EXPECT_EQ(c.lines, Names({"Chara.Pickup", "Chara.Throw", "Chara.ThrowEnd", "Chara.LandingWait",
                              "Chara.LandingSuccess", "Chara.Idle"}));
    ExpectCycleTimings(c, scene.motion());
    EXPECT_EQ(c.reactionParams, Names({"Success"}));
    EXPECT_TRUE(
        IsOneOf(c.emoji, {Effect::BottleLandingFailureEmojiSilly, Effect::BottleLandingFailureEmojiHappy,
                          Effect::BottleLandingFailureEmojiSmile}))
        << c.emoji;
    EXPECT_EQ(scene.record().PlayerThrowPower(), power);
    EXPECT_EQ(scene.world.log().Count(fmt::format("PlayerThrowPower: {0}", power)), 1);
    EXPECT_EQ(scene.record().PlayerSuccessCount(), 1);
    EXPECT_TRUE(chara.IsReadyBottlePickup());
}

// The opponent's AI commands the cycle; its drawn outcome decides the reaction and the emoji.
TEST(CharaCycleTest, OpponentCycleReactsToItsForcedOutcome) {
    const struct {
        float rate;
        const char* reaction;
        const char* parameter;
        std::initializer_list<Effect> emojis;
    } cases[] = {
        {1.0f,
         "Chara.LandingSuccess",
         "Success",
         {Effect::BottleLandingFailureEmojiSilly, Effect::BottleLandingFailureEmojiHappy,
          Effect::BottleLandingFailureEmojiSmile}},
        {0.0f,
         "Chara.LandingFailure",
         "Failure",
         {Effect::BottleLandingFailureEmojiSad, Effect::BottleLandingFailureEmojiCry,
          Effect::BottleLandingFailureEmojiSick}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.reaction);
        engine::Random::InitState(7);
        battle_test::TempDir dir;
        WriteAssets(
            dir.path(),
            {{content::ParameterAssets::kGameLevelDesignParamFile, [&](nlohmann::json& rules) {
                  for (auto& level : rules["m_EnemyLevelParams"]) {
                      for (const char* key : {"m_EquilibriumSuccessRate", "m_PlayerLeadSuccessRate",
                                              "m_PlayerBehindSuccessRate", "m_PlayerReachSuccessRate"})
                          level[key] = k.rate;
                  }
              }}});
        BattleScene scene({.withServices = true, .assetsDir = dir.path()});
        const Cycle c = WatchCycle(scene, *scene.enemy, *scene.enemyBottle, *scene.enemyAnimator,
                                   *scene.enemyEmoji, [] {});
        EXPECT_EQ(c.lines, Names({"Chara.Pickup", "Chara.Throw", "Chara.ThrowEnd", "Chara.LandingWait",
                                  k.reaction, "Chara.Idle"}));
        ExpectCycleTimings(c, scene.motion());
        EXPECT_EQ(c.reactionParams, Names({k.parameter}));
        EXPECT_TRUE(IsOneOf(c.emoji, k.emojis)) << c.emoji;
        // Standing upright or on the cap counts 1 or 2; a failure nothing.
        if (k.rate > 0.5f) {
            EXPECT_GE(scene.record().EnemySuccessCount(), 1);
        } else {
            EXPECT_EQ(scene.record().EnemySuccessCount(), 0);
        }
        EXPECT_EQ(scene.record().PlayerThrowPower(), 0.0f) << "only the player's throws are recorded";
    }
}

TEST(CharaCycleTest, ReadyToThrowFromBottleResetStartTimeUntilTheThrowStarts) {
    BattleScene scene({.withEnemyAI = false});
    CharaController& chara = *scene.player;
    chara.PickupBottle();
    scene.world.Step();
    ASSERT_EQ(chara.CurrState(), CharaState::Pickup);
    EXPECT_FALSE(chara.IsReadyBottlePickup());
    scene.world.Step(8);  // 0.133 s
    EXPECT_FALSE(chara.IsReadyBottleThrow());
    scene.world.Step(2);  // 0.167 s
    EXPECT_TRUE(chara.IsReadyBottleThrow());
    scene.world.Step(120);
    EXPECT_TRUE(chara.IsReadyBottleThrow()) << "holding the bottle as long as it takes";
    chara.ThrowBottle(Swipe::Up, {0.0f, 100.0f}, true, false, LandingType::None);
    EXPECT_TRUE(chara.IsReadyBottleThrow()) << "a request; the throw starts at the next step";
    scene.world.Step();
    EXPECT_EQ(chara.CurrState(), CharaState::Throw);
    EXPECT_FALSE(chara.IsReadyBottleThrow());
}

// Only an upward swipe throws; anything else is ignored, the player's throw power included.
TEST(CharaCycleTest, ThrowOtherThanUpIsIgnored) {
    BattleScene scene({.withEnemyAI = false});
    CharaController& chara = *scene.player;
    chara.PickupBottle();
    scene.world.Step(20);
    for (const Swipe swipe : {Swipe::None, Swipe::Left, Swipe::Right, Swipe::Down}) {
        chara.ThrowBottle(swipe, {0.0f, 150.0f}, false, true, LandingType::ReversLanding);
        scene.world.Step(5);
        EXPECT_EQ(chara.CurrState(), CharaState::Pickup) << static_cast<int>(swipe);
    }
    EXPECT_EQ(scene.record().PlayerThrowPower(), 0.0f);
    EXPECT_EQ(scene.world.log().CountContaining("PlayerThrowPower"), 0);
    EXPECT_EQ(battle_test::Access::ThrowPower(*scene.playerBottle), 0.0f);
    EXPECT_EQ(battle_test::Access::ForceLandingType(*scene.playerBottle), LandingType::None);
}

// A throw asked for before the pickup waits for it and starts in the pickup's first step.
TEST(CharaCycleTest, ThrowRequestedWhileIdleStartsWithTheNextPickup) {
    BattleScene scene({.withEnemyAI = false});
    CharaController& chara = *scene.player;
    chara.ThrowBottle(Swipe::Up, {0.0f, 100.0f}, false, false, LandingType::Landing);
    scene.world.Step(30);
    EXPECT_TRUE(chara.IsIdle());
    scene.world.log().Clear();
    chara.PickupBottle();
    scene.world.Step();
    EXPECT_EQ(scene.LogLines("Chara."), Names({"Chara.Pickup", "Chara.Throw"}));
    EXPECT_EQ(OnParameters(*scene.playerAnimator), Names({"Throw"}));
}

TEST(CharaCycleTest, IdleServesVictoryBeforeDefeatBeforePickupAndHoldsThePose) {
    BattleScene scene({.withEnemyAI = false});
    CharaController& chara = *scene.player;
    scene.world.log().Clear();
    chara.PickupBottle();
    chara.DefeatPose();
    chara.VictoryPose();
    scene.world.Step();
    EXPECT_EQ(chara.CurrState(), CharaState::Victory);
    scene.world.Step(120);
    EXPECT_EQ(chara.CurrState(), CharaState::Victory) << "the defeat request stays pending for good";
    EXPECT_EQ(scene.LogLines("Chara."), Names({"Chara.Victory"}));
    EXPECT_EQ(OnParameters(*scene.playerAnimator), Names({"Victory"}));
    EXPECT_TRUE(scene.playerAnimator->IsInState(content::kCharaVictoryState));
}

// The shown lead reaching N sends a busy character back to Idle at its next step, letting go of
// a bottle it still holds; the final pose is then entered from there.
TEST(CharaCycleTest, FinishSendsABusyCharacterToIdleAndFreesItsBottle) {
    const struct {
        const char* phase;
        CharaState state;
        int framesAfterThrow;  // -1: no throw
        bool holdsBottle;
    } cases[] = {
        {"pickup", CharaState::Pickup, -1, true},
        {"throw", CharaState::Throw, 10, true},
        {"landing wait", CharaState::LandingWait, 40, false},
        {"reaction", CharaState::LandingSuccess, -2, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.phase);
        BattleScene scene({.withEnemyAI = false});
        CharaController& chara = *scene.player;
        chara.PickupBottle();
        scene.world.Step(30);
        if (k.framesAfterThrow != -1) {
            chara.ThrowBottle(Swipe::Up, {0.0f, scene.playerNeed().SuccessPowers()[0]}, false, false,
                              LandingType::Landing);
            if (k.framesAfterThrow > 0) {
                scene.world.Step(k.framesAfterThrow);
            } else {
                ASSERT_TRUE(scene.world.StepUntil([&] { return chara.CurrState() == k.state; }, 300));
            }
        }
        ASSERT_EQ(chara.CurrState(), k.state);
        const int lead = scene.record().PlayerSuccessCount() + scene.record().GetNeedSuccessCount();
        scene.record().SetEnemySuccessCountAfterLanding(lead);
        scene.record().SetEnemySuccessCount(lead);
        ASSERT_TRUE(scene.record().IsFinishBattle());
        scene.world.Step();
        EXPECT_TRUE(chara.IsIdle());
        EXPECT_TRUE(OnParameters(*scene.playerAnimator).empty());
        if (k.holdsBottle) {
            EXPECT_FALSE(scene.playerBottleModel->GetComponent<engine::Rigidbody>()->isKinematic());
            EXPECT_TRUE(scene.playerBottleModel->GetComponent<engine::Collider>()->enabled());
        }
        chara.DefeatPose();
        scene.world.Step();
        EXPECT_EQ(chara.CurrState(), CharaState::Defeat);
        EXPECT_EQ(OnParameters(*scene.playerAnimator), Names({"Defeat"}));
    }
}

// With the shot time past the end of the throw, the bottle leaves as the throw ends.
TEST(CharaCycleTest, ShotTimePastTheThrowReleasesAtTheThrowsEnd) {
    battle_test::TempDir dir;
    WriteAssets(dir.path(), {{content::ParameterAssets::kMotionParamFile, [](nlohmann::json& motion) {
                                  motion["m_ThrowTime"] = 0.3;
                                  motion["m_BottleShotTime"] = 0.5;
                              }}});
    BattleScene scene({.withEnemyAI = false, .assetsDir = dir.path()});
    CharaController& chara = *scene.player;
    int frame = 0;
    const Cycle c =
        WatchCycle(scene, chara, *scene.playerBottle, *scene.playerAnimator, *scene.playerEmoji, [&] {
            if (frame == 0) chara.PickupBottle();
            if (frame == 90) chara.ThrowBottle(Swipe::Up, {0.0f, 100.0f}, false, false, LandingType::Landing);
            ++frame;
        });
    const float dt = testing_support::TestWorld::kFrame;
    EXPECT_GE(c.throwFramesToRelease * dt, 0.3f - 1e-4f);
    EXPECT_LT(c.throwFramesToRelease * dt, 0.3f + dt - 1e-4f);
    EXPECT_EQ(c.lines, Names({"Chara.Pickup", "Chara.Throw", "Chara.ThrowEnd", "Chara.LandingWait",
                              "Chara.LandingSuccess", "Chara.Idle"}));
}

}  // namespace
