#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidbodyConstraints.h"

#include "BattleScene.h"
#include "BottleScene.h"
#include "TempDir.h"

namespace {

using battle_test::Access;
using battle_test::BottleScene;
using battle_test::LandingType;
using battle_test::State;
using game::BottleController;

// A seed whose first draw makes a free wobble end standing, or not.
std::uint64_t SeedForWobble(bool stands, float successRate) {
    for (std::uint64_t seed = 1;; ++seed) {
        engine::Random::InitState(seed);
        if ((engine::Random::value() <= successRate) == stands) return seed;
    }
}

// Records every landing the bottle announces.
struct LandingLog {
    explicit LandingLog(BottleController& bottle) {
        bottle.OnLandingAction.Add(
            engine::Delegate<LandingType>::From([this](LandingType type) { raised.push_back(type); }));
    }
    std::vector<LandingType> raised;
};

// The controller's side of the judgement, with the shipped rule book (N = 2): the spin angle, what
// the thrower imposed, the decided flag and the random draw of a free wobble reach it; its verdict
// is counted for the thrower at the contact, shown once in the landing state it names, and raised
// with its final outcome. One row for each kind of verdict, on either side of the table.
TEST(BottleLandingTest, ContactCountsTheVerdictForTheThrowerAndShowsIt) {
    constexpr int kNoDraw = -1;
    const struct {
        const char* name;
        bool isPlayer;
        int playerBefore;  // after-landing counts (and shown counts) when the bottle lands
        int enemyBefore;
        bool isForceResult;
        bool result;
        LandingType imposed;
        float angle;
        int wobbleStands;  // the free wobble's draw: 1 stands, 0 falls
        LandingType judged;
        LandingType outcome;
        int countAfter;  // the thrower's after-landing count from the contact on
    } cases[] = {
        {"opponent success, 10", false, 0, 0, true, true, LandingType::None, 10.0f, kNoDraw,
         LandingType::Landing, LandingType::Landing, 1},
        {"opponent success, 178", false, 0, 0, true, true, LandingType::None, 178.0f, kNoDraw,
         LandingType::ReversLanding, LandingType::ReversLanding, 2},
        {"opponent success, 120", false, 0, 0, true, true, LandingType::None, 120.0f, kNoDraw,
         LandingType::ReversWarning, LandingType::ReversLanding, 2},
        {"opponent failure, 185", false, 0, 0, true, false, LandingType::None, 185.0f, kNoDraw,
         LandingType::ReversWarning, LandingType::Drop, 0},
        {"gauge wobble that stands", true, 0, 0, false, false, LandingType::Warning, 100.0f, 1,
         LandingType::Warning, LandingType::Landing, 1},
        {"gauge wobble that falls", true, 0, 0, false, false, LandingType::Warning, 100.0f, 0,
         LandingType::Warning, LandingType::Drop, 0},
        {"gauge cap wobble that stands", true, 0, 0, false, false, LandingType::ReversWarning, 30.0f, 1,
         LandingType::ReversWarning, LandingType::ReversLanding, 2},
        {"gauge miss far off", true, 0, 0, true, false, LandingType::None, 250.0f, kNoDraw, LandingType::Drop,
         LandingType::Drop, 0},
        // The match is decided on the after-landing counts: nothing counts any more.
        {"decided: opponent success, 10", false, 2, 0, true, true, LandingType::None, 10.0f, kNoDraw,
         LandingType::Warning, LandingType::Drop, 0},
        {"decided: gauge upright", true, 0, 2, false, false, LandingType::Landing, 0.0f, kNoDraw,
         LandingType::Drop, LandingType::Drop, 0},
        // 1 + 2 would lead by 3; the lead is held to N.
        {"clamped cap landing", true, 1, 0, false, false, LandingType::ReversLanding, 180.0f, kNoDraw,
         LandingType::ReversLanding, LandingType::ReversLanding, 2},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BottleScene scene({.isPlayer = c.isPlayer});
        game::GameTemporaryParam& record = scene.record();
        record.SetPlayerSuccessCountAfterLanding(c.playerBefore);
        record.SetEnemySuccessCountAfterLanding(c.enemyBefore);
        record.SetPlayerSuccessCount(c.playerBefore);
        record.SetEnemySuccessCount(c.enemyBefore);
        const int before = c.isPlayer ? c.playerBefore : c.enemyBefore;
        if (c.wobbleStands != kNoDraw) {
            engine::Random::InitState(
                SeedForWobble(c.wobbleStands == 1, scene.rules().LandingWarningSuccessRate()));
        }
        LandingLog landings(*scene.bottle);

        scene.Throw(100.0f, c.isForceResult, c.result, c.imposed);
        ASSERT_TRUE(scene.StepUntilContactAt(c.angle));
        const BottleScene::Contact& contact = scene.contact;
        // Judged and counted at the contact, shown nothing yet.
        EXPECT_EQ(contact.judged, c.judged);
        EXPECT_EQ(c.isPlayer ? contact.playerAfterLanding : contact.enemyAfterLanding, c.countAfter);
        EXPECT_EQ(c.isPlayer ? contact.playerShown : contact.enemyShown, before);
        EXPECT_EQ(scene.world.log().Count(fmt::format("LandingAngle: {0}", c.angle)), 1);

        ASSERT_TRUE(scene.StepUntilIdle(120));
        EXPECT_EQ(scene.world.log().Count("Bottle." + game::EnumName(c.judged)), 1);
        EXPECT_EQ(scene.bottle->PrevLandingType(), c.outcome);
        EXPECT_EQ(landings.raised, std::vector<LandingType>{c.outcome}) << "once, with the final outcome";
        EXPECT_EQ(scene.chara->LastLandingType(), c.outcome);
        EXPECT_EQ(c.isPlayer ? record.PlayerSuccessCount() : record.EnemySuccessCount(), c.countAfter)
            << "the shown count has caught up";
        EXPECT_EQ(
            c.isPlayer ? record.EnemySuccessCountAfterLanding() : record.PlayerSuccessCountAfterLanding(),
            c.isPlayer ? c.enemyBefore : c.playerBefore)
            << "the other side is untouched";
    }
}

// A wobble that will stand is counted at the contact but shown only when it ends: the shown
// count's event fires in the frame the bottle comes to rest, WarningDuration after the contact.
TEST(BottleLandingTest, StandingWobbleShowsItsCountOnlyWhenItEnds) {
    const struct {
        float angle;
        LandingType judged;
        LandingType outcome;
        int count;
    } cases[] = {{20.0f, LandingType::Warning, LandingType::Landing, 1},
                 {120.0f, LandingType::ReversWarning, LandingType::ReversLanding, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(game::EnumName(c.judged));
        BottleScene scene({.isPlayer = false});
        std::vector<std::int64_t> shownAt;
        scene.record().OnChangeEnemySuccessCountAction.Add(
            engine::Delegate<int>::From([&](int) { shownAt.push_back(engine::Time::frameCount()); }));

        scene.Throw(100.0f, true, true, LandingType::None);
        ASSERT_TRUE(scene.StepUntilContactAt(c.angle));
        EXPECT_EQ(scene.contact.enemyAfterLanding, c.count);
        const engine::Vector3 over = scene.bottleTransform().position();
        const float duration = c.judged == LandingType::Warning ? scene.motion().WarningDuration()
                                                                : scene.motion().ReversWarningDuration();
        // The frame of the contact was the wobble's first; all but the last two frames stay in it.
        const long wobbleFrames = std::lround(duration / testing_support::TestWorld::kFrame);
        for (long frame = 0; frame < wobbleFrames - 2; ++frame) {
            scene.world.Step();
            ASSERT_EQ(Access::CurrState(*scene.bottle), static_cast<State>(static_cast<int>(c.judged) + 3));
            EXPECT_EQ(scene.record().EnemySuccessCount(), 0);
            EXPECT_NEAR(scene.bottleTransform().position().x, over.x, 1e-5f) << "held over the contact point";
            EXPECT_NEAR(scene.bottleTransform().position().z, over.z, 1e-5f);
        }
        ASSERT_TRUE(scene.StepUntilIdle(5));
        EXPECT_EQ(shownAt, std::vector<std::int64_t>{engine::Time::frameCount()});
        EXPECT_EQ(scene.record().EnemySuccessCount(), c.count);
        EXPECT_EQ(scene.bottle->PrevLandingType(), c.outcome);
        EXPECT_TRUE(scene.body->isKinematic()) << "held still standing";

        const float up = scene.bottleTransform().up().y;
        const float centre = content::BottleCentreOfMassHeight(content::kSmallBottleHeight);
        if (c.outcome == LandingType::Landing) {
            EXPECT_NEAR(up, 1.0f, 1e-4f) << "ends exactly upright";
            EXPECT_NEAR(scene.bottleTransform().localPosition().y, centre, 1e-5f) << "its base on the table";
        } else {
            EXPECT_NEAR(up, -1.0f, 1e-4f) << "ends exactly on its cap";
            EXPECT_NEAR(scene.bottleTransform().localPosition().y, content::kSmallBottleHeight - centre,
                        1e-5f)
                << "its cap on the table";
            EXPECT_EQ(scene.body->constraints(), engine::RigidbodyConstraints::None);
            EXPECT_FALSE(scene.bottleTransform().gameObject().GetComponent<engine::Collider>()->enabled());
        }
    }
}

// The wobble ends in the frame whose step reaches its duration exactly, not one later: wobbles of
// 0.5 s and 0.25 s in frames of 1/64 s, whose sums are exact.
TEST(BottleLandingTest, WobbleEndsInTheFrameThatReachesItsDuration) {
    constexpr float kStep = 1.0f / 64.0f;
    battle_test::TempDir dir;
    battle_test::WriteAssets(dir.path(),
                             {{content::ParameterAssets::kMotionParamFile, [](nlohmann::json& motion) {
                                   motion["m_WarningDuration"] = 0.5;
                                   motion["m_ReversWarningDuration"] = 0.25;
                               }}});
    const struct {
        float angle;
        State wobble;
        int frames;
    } cases[] = {{20.0f, State::Warning, 32}, {120.0f, State::ReversWarning, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(game::EnumName(c.wobble));
        BottleScene scene({.isPlayer = false, .assetsDir = dir.path()});
        scene.Throw(100.0f, true, true, LandingType::None);
        ASSERT_TRUE(scene.StepUntilContactAt(c.angle));
        ASSERT_EQ(Access::CurrState(*scene.bottle), c.wobble) << "begun in the frame of the contact";
        scene.world.Step(c.frames - 1, kStep);
        EXPECT_EQ(Access::CurrState(*scene.bottle), c.wobble) << "a step short of its end";
        scene.world.Step(1, kStep);
        EXPECT_TRUE(scene.bottle->IsIdle()) << "over in the frame that reaches its duration";
    }
}

// A wobble that falls swings further away on the side it leans to, ends tilted past its balance
// and is left to the physics, which topples it; a fall from the cap keeps its spot on the table.
TEST(BottleLandingTest, FallingWobbleLeansAwayAndTopples) {
    const struct {
        float angle;
        float endAngle;  // contact angle, pulled to upright or upside down, plus the curve's end value
        bool onCap;
    } cases[] = {
        {350.0f, 50.0f, false},
        {10.0f, 310.0f, false},
        {187.0f, 225.0f, true},
        {173.0f, 135.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        BottleScene scene({.isPlayer = false});
        const game::MotionParam& motion = scene.motion();
        ASSERT_FLOAT_EQ(c.onCap ? motion.ReversWarningFailureCurve().Evaluate(1.0f)
                                : motion.WarningFailureCurve().Evaluate(1.0f),
                        c.onCap ? 45.0f : 50.0f);
        scene.Throw(100.0f, true, false, LandingType::None);
        ASSERT_TRUE(scene.StepUntilContactAt(c.angle));
        ASSERT_TRUE(scene.StepUntilIdle(120));
        EXPECT_EQ(scene.bottle->PrevLandingType(), LandingType::Drop);
        EXPECT_NEAR(scene.bottleTransform().eulerAngles().x, c.endAngle, 1e-2f);
        EXPECT_FALSE(scene.body->isKinematic());

        const engine::Vector3 spot = scene.bottleTransform().position();
        scene.world.Step(90);
        EXPECT_LT(std::abs(scene.bottleTransform().up().y), 0.35f) << "lying on its side";
        if (c.onCap) {
            EXPECT_EQ(scene.body->constraints(), engine::RigidbodyConstraints::FreezePositionX |
                                                     engine::RigidbodyConstraints::FreezePositionZ);
            EXPECT_FLOAT_EQ(scene.bottleTransform().position().x, spot.x);
            EXPECT_FLOAT_EQ(scene.bottleTransform().position().z, spot.z);
        }
    }
}

// With the services present a standing landing dings and shows two effects at the landing point,
// a failure bonks; without them the landing goes by silently and logs no complaint of its own.
TEST(BottleLandingTest, PresentationPlaysSoundsAndEffectsWhenTheServicesAreThere) {
    using SEType = game::SEParam::SEType;
    using Effect = game::EffectParam::EffectType;
    const auto clipOf = [](const game::SEParam& table, SEType type) {
        for (const auto& entry : table.SoundEffects()) {
            if (entry.SEType() == type) return entry.Clip().name();
        }
        return std::string();
    };
    const struct {
        bool withServices;
        LandingType imposed;
        SEType sound;
        std::size_t effects;
    } cases[] = {{true, LandingType::Landing, SEType::LandingSuccess, 2},
                 {true, LandingType::ReversLanding, SEType::LandingSuccess, 2},
                 {true, LandingType::Drop, SEType::LandingFailure, 0},
                 {false, LandingType::Landing, SEType::None, 0},
                 {false, LandingType::Drop, SEType::None, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.withServices ? "services, " : "bare, ") + game::EnumName(c.imposed));
        engine::SilentAudioBackend& audio = engine::Audio::UseSilentBackend();
        BottleScene scene({.withServices = c.withServices});
        scene.Throw(100.0f, false, false, c.imposed);
        ASSERT_TRUE(scene.StepUntilContact());
        scene.world.Step();
        ASSERT_TRUE(scene.bottle->IsIdle());

        if (c.withServices) {
            ASSERT_EQ(audio.plays().size(), 1u);
            EXPECT_EQ(audio.plays()[0].clipName(), clipOf(scene.assets.seParam(), c.sound));
            auto* effects = game::EffectManager::Instance();
            EXPECT_EQ(effects->PoolCount(Effect::BottleLandingSuccess), c.effects / 2);
            EXPECT_EQ(effects->PoolCount(Effect::BottleLandingSuccess2), c.effects / 2);
        } else {
            EXPECT_TRUE(audio.plays().empty());
            for (const auto& line : scene.world.log().lines()) {
                EXPECT_LT(line.level, spdlog::level::err) << line.text;
                if (line.level == spdlog::level::warn) {
                    EXPECT_EQ(line.text, "Instance Access Failed");
                }
            }
        }
        ASSERT_EQ(static_cast<std::size_t>(scene.landingPoint->childCount()), c.effects);
        for (engine::Transform* effect : scene.landingPoint->children()) {
            EXPECT_EQ(effect->position(), BottleScene::kLandingPoint) << effect->gameObject().name();
        }
    }
}

// Each landing draws the water of the thrower's next bottle once it has been shown, after the
// character has heard of it; a wobble draws it when it ends.
TEST(BottleLandingTest, NextBottlesWaterIsDrawnAfterEachLanding) {
    const struct {
        bool isPlayer;
        LandingType imposed;
    } cases[] = {{true, LandingType::Landing}, {false, LandingType::Drop}, {true, LandingType::Warning}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.isPlayer ? "player, " : "opponent, ") + game::EnumName(c.imposed));
        BottleScene scene({.isPlayer = c.isPlayer, .waterIdx = 4});
        game::GameTemporaryParam& record = scene.record();
        record.SetWaterIdx(2);  // chosen for the next match while this bottle still holds 50%
        const auto waterRate = [&] {
            return c.isPlayer ? record.PlayerWaterRate() : record.EnemyWaterRate();
        };
        const auto waterIdx = [&] { return c.isPlayer ? record.PlayerWaterIdx() : record.EnemyWaterIdx(); };

        std::vector<std::string> events;
        scene.bottle->OnLandingAction.Add(engine::Delegate<LandingType>::From(
            [&](LandingType) { events.push_back(fmt::format("landing with {}", waterRate())); }));
        auto& changed =
            c.isPlayer ? record.OnChangedPlayerWaterRateAction : record.OnChangedEnemyWaterRateAction;
        changed.Add(engine::Delegate<float>::From(
            [&](float rate) { events.push_back(fmt::format("water {}", rate)); }));

        scene.Throw(100.0f, false, false, c.imposed);
        ASSERT_TRUE(scene.StepUntilContact());
        if (c.imposed == LandingType::Warning) {
            EXPECT_EQ(waterIdx(), 4) << "not while it wobbles";
        }
        ASSERT_TRUE(scene.StepUntilIdle(120));
        EXPECT_EQ(events, (std::vector<std::string>{"landing with 0.5", "water 0.3"}));
        EXPECT_EQ(waterIdx(), 2);
    }
}

}  // namespace
