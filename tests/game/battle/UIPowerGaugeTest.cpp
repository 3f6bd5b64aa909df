#include <gtest/gtest.h>

#include "BattleScene.h"
#include "GaugeFinger.h"

namespace game {

// The windows a gauge judges by, as Init left them or as a test sets them.
class UIPowerGaugeTestAccess {
public:
    struct Windows {
        float successRate, successRange, warningRange;
        float reversSuccessRate, reversSuccessRange, reversWarningRange;
    };
    [[nodiscard]] static Windows Get(const UIPowerGauge& g) {
        return {g.m_SuccessRate,       g.m_SuccessRange,       g.m_WarningRange,
                g.m_ReversSuccessRate, g.m_ReversSuccessRange, g.m_ReversWarningRange};
    }
    static void Set(UIPowerGauge& g, const Windows& w) {
        g.m_SuccessRate = w.successRate;
        g.m_SuccessRange = w.successRange;
        g.m_WarningRange = w.warningRange;
        g.m_ReversSuccessRate = w.reversSuccessRate;
        g.m_ReversSuccessRange = w.reversSuccessRange;
        g.m_ReversWarningRange = w.reversWarningRange;
    }
    [[nodiscard]] static UIPowerGauge::Result ResultAt(const UIPowerGauge& g, float rate) {
        return g.GetResult(rate);
    }
    [[nodiscard]] static float CursorMoveDuration(const UIPowerGauge& g) { return g.m_CursorMoveDuration; }
};

}  // namespace game

namespace {

using battle_test::BattleScene;
using battle_test::GaugeFinger;
using game::UIPowerGauge;
using Access = game::UIPowerGaugeTestAccess;
using GaugeState = UIPowerGauge::State;
using LandingType = UIPowerGauge::LandingType;

// The gauge with the player's character, which is picked up and so ready to throw; results are
// collected, and thrown by the character when `throwResults` is set, as the main game scene does.
class GaugeRig {
public:
    explicit GaugeRig(BattleScene::Options options = {}) : scene(WithGauge(options)), finger(scene) {
        scene.gauge->OnResultAction.Add(engine::Delegate<const UIPowerGauge::Result&>::From(
            [this](const UIPowerGauge::Result& r) { OnResult(r); }));
    }

    static BattleScene::Options WithGauge(BattleScene::Options options) {
        options.withEnemyAI = false;
        options.withGauge = true;
        return options;
    }

    // Picks up and steps until the gauge shows, its aim laid out.
    void ShowGauge() {
        scene.player->PickupBottle();
        ASSERT_TRUE(scene.world.StepUntil([&] { return finger.IsShown(); }, 120));
        ASSERT_EQ(scene.gauge->CurrState(), GaugeState::TouchDown);
    }

    [[nodiscard]] float Height() const { return finger.GaugeHeight(); }
    [[nodiscard]] const engine::RectTransform& Band(int i) const {
        return *scene.gauge->m_RangeTransforms[static_cast<std::size_t>(i)];
    }
    [[nodiscard]] const engine::RectTransform& ReversBand(int i) const {
        return *scene.gauge->m_ReversRangeTransforms[static_cast<std::size_t>(i)];
    }
    [[nodiscard]] const game::PowerGaugeParam::SuccessData::WaterData& GaugeWater() {
        const game::GameTemporaryParam& r = scene.record();
        return scene.assets.powerGaugeParam()
            .SuccessDatas()[static_cast<std::size_t>(r.BottleTypeIdx())]
            .Waters()[static_cast<std::size_t>(r.PlayerWaterIdx())];
    }

    void OnResult(const UIPowerGauge::Result& r) {
        results.push_back(r);
        if (throwResults) {
            scene.player->ThrowBottle(game::TouchController::SwipeDirection::Up, {0.0f, r.throwPower},
                                      r.landingType == LandingType::None, false, r.landingType);
        }
    }

    BattleScene scene;
    GaugeFinger finger;
    std::vector<UIPowerGauge::Result> results;
    bool throwResults = false;
};

class GaugeTest : public ::testing::Test, public GaugeRig {};

// The widths follow the bottle type (its index over the number of types) and the water: the
// upright window keeps half its width in an empty bottle, the upside-down one closes.
TEST(UIPowerGaugeWindowsTest, InitTakesWidthsFromBottleAndWaterAndLaysOutTheBands) {
    const struct {
        int bottleTypeIdx;
        float water;
        float successRange;
        float reversSuccessRange;
    } cases[] = {
        {1, 0.5f, 0.075f, 0.05f},
        {0, 0.5f, 0.0375f, 0.025f},
        {1, 0.0f, 0.05f, 0.0f},
        {1, 1.0f, 0.1f, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bottle " << c.bottleTypeIdx << ", water " << c.water);
        GaugeRig t({.bottleTypeIdx = c.bottleTypeIdx});
        t.scene.record().SetPlayerWaterRate(c.water);
        t.ShowGauge();
        const UIPowerGauge& gauge = *t.scene.gauge;
        const float warningRate = t.scene.rules().WarningRangeRate();
        const Access::Windows w = Access::Get(gauge);
        EXPECT_FLOAT_EQ(w.successRange, c.successRange);
        EXPECT_FLOAT_EQ(w.warningRange, warningRate * c.successRange);
        EXPECT_FLOAT_EQ(w.reversSuccessRange, c.reversSuccessRange);
        EXPECT_FLOAT_EQ(w.reversWarningRange, warningRate * c.reversSuccessRange);
        EXPECT_FLOAT_EQ(w.successRate, t.GaugeWater().SuccessRate());
        EXPECT_FLOAT_EQ(w.reversSuccessRate, t.GaugeWater().ReversSuccessRate());
        EXPECT_FLOAT_EQ(Access::CursorMoveDuration(gauge), t.GaugeWater().CursorMoveDuration());

        // Band 0 is the clean window, band 1 the wobbling one, band 2 a margin a quarter of the
        // wobble zone wider on each side; every band of a set is centred on the set's height.
        const float h = t.Height();
        const struct {
            float range, warning, centre;
            const engine::RectTransform* bands[3];
        } sets[] = {
            {c.successRange, w.warningRange, w.successRate, {&t.Band(0), &t.Band(1), &t.Band(2)}},
            {c.reversSuccessRange,
             w.reversWarningRange,
             w.reversSuccessRate,
             {&t.ReversBand(0), &t.ReversBand(1), &t.ReversBand(2)}},
        };
        for (const auto& s : sets) {
            EXPECT_NEAR(s.bands[0]->rect().height, h * s.range, 1e-3f);
            EXPECT_NEAR(s.bands[1]->rect().height, h * (s.range + s.warning), 1e-3f);
            EXPECT_NEAR(s.bands[2]->rect().height, h * (s.range + 1.5f * s.warning), 1e-3f);
            for (const auto* band : s.bands) EXPECT_NEAR(band->anchoredPosition().y, h * s.centre, 1e-3f);
        }
    }
}

// Each test is strict: a cursor exactly on a window's edge is outside it. Upright windows are
// tested first, so they win where they overlap the upside-down ones; a window of width 0 takes
// nothing. Widths are binary fractions so the edges are exact.
TEST_F(GaugeTest, LandingTypeEdgesAreExclusiveAndUprightWins) {
    ShowGauge();
    const Access::Windows both{0.5f, 0.25f, 0.25f, 0.75f, 0.25f, 0.25f};
    const Access::Windows noWobble{0.5f, 0.25f, 0.0f, 0.6875f, 0.25f, 0.0f};
    const Access::Windows empty{0.5f, 0.0f, 0.0f, 0.75f, 0.0f, 0.0f};
    const struct {
        const char* name;
        Access::Windows windows;
        float rate;
        LandingType expected;
    } cases[] = {
        {"centre", both, 0.5f, LandingType::Landing},
        {"just inside the clean edge", both, 0.624f, LandingType::Landing},
        {"on the clean edge", both, 0.625f, LandingType::Warning},
        {"on the lower clean edge", both, 0.375f, LandingType::Warning},
        {"overlap: upright wobble over upside-down clean", both, 0.7f, LandingType::Warning},
        {"on the wobble edge, at the upside-down centre", both, 0.75f, LandingType::ReversLanding},
        {"on the upside-down clean edge", both, 0.875f, LandingType::ReversWarning},
        {"on the upside-down wobble edge", both, 1.0f, LandingType::None},
        {"below everything", both, 0.2f, LandingType::None},
        {"on the clean edge without a wobble zone: on to upside down", noWobble, 0.625f,
         LandingType::ReversLanding},
        {"on the lower clean edge without wobble zones", noWobble, 0.375f, LandingType::None},
        {"empty windows, upright centre", empty, 0.5f, LandingType::None},
        {"empty windows, upside-down centre", empty, 0.75f, LandingType::None},
    };
    for (const auto& c : cases) {
        Access::Set(*scene.gauge, c.windows);
        EXPECT_EQ(Access::ResultAt(*scene.gauge, c.rate).landingType, c.expected) << c.name;
    }
}

// Each verdict is thrown with its own power, element 0 of the rule book's list; a miss with the
// failure power. The gauge never gives Drop.
TEST_F(GaugeTest, EachVerdictCarriesItsPower) {
    ShowGauge();
    const auto& need = scene.playerNeed();
    const Access::Windows w = Access::Get(*scene.gauge);
    const struct {
        float rate;
        LandingType type;
        float power;
    } cases[] = {
        {w.successRate, LandingType::Landing, need.SuccessPowers()[0]},
        {w.successRate + (w.successRange + w.warningRange / 2.0f) / 2.0f, LandingType::Warning,
         need.WarningPowers()[0]},
        {w.reversSuccessRate, LandingType::ReversLanding, need.ReversSuccessPowers()[0]},
        {w.reversSuccessRate - (w.reversSuccessRange + w.reversWarningRange / 2.0f) / 2.0f,
         LandingType::ReversWarning, need.ReversWarningPowers()[0]},
        {0.05f, LandingType::None, need.FailurePowers()[0]},
    };
    for (const auto& c : cases) {
        const UIPowerGauge::Result r = Access::ResultAt(*scene.gauge, c.rate);
        EXPECT_EQ(r.landingType, c.type) << c.rate;
        EXPECT_EQ(r.throwPower, c.power) << c.rate;
    }
}

TEST_F(GaugeTest, EmptyBottleNeverLandsUpsideDown) {
    scene.record().SetPlayerWaterRate(0.0f);
    ShowGauge();
    EXPECT_EQ(ReversBand(0).rect().height, 0.0f);
    EXPECT_EQ(ReversBand(1).rect().height, 0.0f);
    for (int i = 0; i <= 1000; ++i) {
        const LandingType type = Access::ResultAt(*scene.gauge, static_cast<float>(i) / 1000.0f).landingType;
        ASSERT_NE(type, LandingType::ReversLanding) << i;
        ASSERT_NE(type, LandingType::ReversWarning) << i;
    }
}

// Hidden until the character is ready to throw; then shown, the cursor at the bottom until a
// press, running up while held, drawn at the top in the frame it gets there and from the bottom
// again after.
TEST_F(GaugeTest, CursorRunsWhileHeldAndWrapsAtTheTop) {
    scene.world.Step(30);
    EXPECT_EQ(scene.gauge->m_AlphaGroup->alpha(), 0.0f);
    EXPECT_EQ(scene.gauge->CurrState(), GaugeState::Idle);
    ShowGauge();
    scene.world.Step(30);
    EXPECT_EQ(finger.CursorRate(), 0.0f) << "no press, no run";

    finger.finger().Press(GaugeFinger::kPressAt);
    scene.world.Step();
    EXPECT_EQ(finger.CursorRate(), 0.0f) << "the press is seen; the run starts in the next frame";
    const float duration = Access::CursorMoveDuration(*scene.gauge);
    const float step = testing_support::TestWorld::kFrame / duration;
    std::vector<float> shown;
    for (int i = 0; i < 140; ++i) {
        scene.world.Step();
        shown.push_back(finger.CursorRate());
    }
    const auto top = std::find(shown.begin(), shown.end(), 1.0f);
    ASSERT_NE(top, shown.end()) << "drawn at the very top once";
    const auto frames = static_cast<int>(top - shown.begin()) + 1;
    EXPECT_NEAR(frames * testing_support::TestWorld::kFrame, duration,
                testing_support::TestWorld::kFrame + 1e-4f);
    for (auto it = shown.begin(); it + 1 < top; ++it) EXPECT_NEAR(*(it + 1) - *it, step, 1e-4f);
    EXPECT_NEAR(*(top + 1), step, 1e-4f) << "from the bottom again, the overshoot dropped";
    EXPECT_TRUE(results.empty());
    finger.finger().Release();
    scene.world.Step();
}

// A run of 0.25 s in frames of 1/64 s, whose sums are exact: the frame that reaches the run's end
// draws the cursor at the top, and the next one starts again from the bottom.
TEST(GaugeCursorTest, CursorWrapsInTheFrameThatReachesItsRunTime) {
    static constexpr float kRun = 0.25f;
    constexpr float kStep = 1.0f / 64.0f;
    battle_test::TempDir dir;
    battle_test::WriteAssets(dir.path(),
                             {{content::ParameterAssets::kPowerGaugeParamFile, [](nlohmann::json& gauge) {
                                   for (auto& bottle : gauge["m_SuccessDatas"]) {
                                       for (auto& water : bottle["m_WaterDatas"]) {
                                           water["m_CursorMoveDuration"] = kRun;
                                       }
                                   }
                               }}});
    GaugeRig rig({.assetsDir = dir.path()});
    rig.ShowGauge();
    ASSERT_EQ(Access::CursorMoveDuration(*rig.scene.gauge), kRun);
    rig.finger.finger().Press(GaugeFinger::kPressAt);
    rig.scene.world.Step(1, kStep);  // the press is seen; the run starts in the next frame
    std::vector<float> shown;
    for (int i = 0; i < 18; ++i) {
        rig.scene.world.Step(1, kStep);
        shown.push_back(rig.finger.CursorRate());
    }
    EXPECT_NEAR(shown[14], 15.0f / 16.0f, 1e-5f);
    EXPECT_NEAR(shown[15], 1.0f, 1e-5f) << "at the top in the frame that reaches the run's end";
    EXPECT_NEAR(shown[16], 1.0f / 16.0f, 1e-5f) << "from the bottom again in the next";
    EXPECT_NEAR(shown[17], 2.0f / 16.0f, 1e-5f);
    rig.finger.finger().Release();
    rig.scene.world.Step();
}

// The verdict is the height shown in the release frame, also after the cursor has wrapped.
TEST_F(GaugeTest, SwipeUpAndReleaseJudgesTheShownHeightOnce) {
    ShowGauge();
    const float target = GaugeFinger::BandCentre(Band(0), Height());
    const float released = finger.AimAt(target, 1);
    ASSERT_GE(released, 0.0f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].landingType, LandingType::Landing) << released << " for " << target;
    EXPECT_EQ(results[0].throwPower, scene.playerNeed().SuccessPowers()[0]);
    EXPECT_EQ(scene.gauge->CurrState(), GaugeState::Fadeout);
    scene.world.Step(10);
    EXPECT_EQ(results.size(), 1u) << "one result per aim";
}

// Lifting the finger without swiping up throws nothing: the cursor is back at the bottom and a
// new press starts it again.
TEST_F(GaugeTest, ReleaseWithoutAnUpwardSwipeGivesNothing) {
    ShowGauge();
    const struct {
        const char* name;
        engine::Vector2 move;
    } cases[] = {{"tap", {0.0f, 0.0f}},
                 {"left", {-GaugeFinger::kSwipe, 0.0f}},
                 {"right", {GaugeFinger::kSwipe, 0.0f}},
                 {"down", {0.0f, -GaugeFinger::kSwipe}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finger.PressAndRelease(40, c.move);
        EXPECT_TRUE(results.empty());
        EXPECT_EQ(scene.gauge->CurrState(), GaugeState::TouchDown);
        scene.world.Step(20);
        EXPECT_EQ(finger.CursorRate(), 0.0f);
        EXPECT_TRUE(finger.IsShown());
    }
    const float target = GaugeFinger::BandCentre(Band(0), Height());
    EXPECT_GE(finger.AimAt(target), 0.0f);
    EXPECT_EQ(results.size(), 1u);
}

// A swipe up begun before the gauge showed still throws when lifted, from the bottom: a miss.
TEST_F(GaugeTest, SwipeBegunBeforeTheGaugeShowedThrowsFromTheBottom) {
    finger.finger().Press(GaugeFinger::kPressAt);
    scene.world.Step();
    finger.finger().MoveTo(GaugeFinger::kPressAt + engine::Vector2(0.0f, GaugeFinger::kSwipe));
    scene.world.Step();
    ShowGauge();
    finger.finger().Release();
    scene.world.Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].landingType, LandingType::None);
    EXPECT_EQ(results[0].throwPower, scene.playerNeed().FailurePowers()[0]);
}

// After a result the gauge fades and stays hidden until the character is ready again; the next
// aim is laid out afresh, for the water of the player's next bottle.
TEST_F(GaugeTest, FadesAfterAResultAndComesBackForTheNextBottle) {
    throwResults = true;
    scene.record().SetWaterIdx(8);  // the next bottle holds "90%"
    ShowGauge();
    const float firstBand = Band(0).rect().height;
    ASSERT_GE(finger.AimAt(GaugeFinger::BandCentre(Band(0), Height())), 0.0f);
    ASSERT_EQ(results.size(), 1u);

    const float fadeout = scene.assets.powerGaugeParam().FadeoutDuration();
    const int fadeFrames = static_cast<int>(std::round(fadeout / testing_support::TestWorld::kFrame));
    scene.world.Step(fadeFrames / 2);
    EXPECT_NEAR(scene.gauge->m_AlphaGroup->alpha(), 0.5f, 0.05f);
    scene.world.Step(fadeFrames / 2 + 2);
    EXPECT_EQ(scene.gauge->CurrState(), GaugeState::Idle);
    EXPECT_EQ(scene.gauge->m_AlphaGroup->alpha(), 0.0f);

    // Hidden through the flight and the reaction; the next pickup brings it back.
    ASSERT_TRUE(scene.world.StepUntil([&] { return scene.player->IsReadyBottlePickup(); }, 600));
    EXPECT_EQ(scene.gauge->m_AlphaGroup->alpha(), 0.0f);
    ASSERT_EQ(scene.record().PlayerWaterIdx(), 8);
    ShowGauge();
    EXPECT_GT(Band(0).rect().height, firstBand) << "fuller bottles get wider windows";
}

// The finish of the battle sends the gauge back to Idle from any state without a result; it is
// hidden from the next frame on.
TEST_F(GaugeTest, FinishHidesTheGaugeWithoutAResult) {
    for (const bool whileFading : {false, true}) {
        SCOPED_TRACE(whileFading ? "fading" : "aiming");
        scene.record().ResetBattleParam();
        scene.record().SetIsStartBattle(true);
        results.clear();
        scene.player->PickupBottle();
        ASSERT_TRUE(
            scene.world.StepUntil([&] { return scene.gauge->CurrState() == GaugeState::TouchDown; }, 600));
        scene.world.Step();
        if (whileFading) {
            ASSERT_GE(finger.AimAt(0.5f), 0.0f);
            results.clear();
            scene.world.Step(5);
            ASSERT_EQ(scene.gauge->CurrState(), GaugeState::Fadeout);
        } else {
            finger.finger().Press(GaugeFinger::kPressAt);
            scene.world.Step(20);
            finger.finger().MoveTo(GaugeFinger::kPressAt + engine::Vector2(0.0f, GaugeFinger::kSwipe));
            scene.world.Step();
            finger.finger().Release();  // in the very frame the battle is over
        }
        const int lead = scene.record().GetNeedSuccessCount();
        scene.record().SetPlayerSuccessCountAfterLanding(lead);
        scene.record().SetPlayerSuccessCount(lead);
        scene.world.Step();
        EXPECT_EQ(scene.gauge->CurrState(), GaugeState::Idle);
        EXPECT_TRUE(results.empty());
        scene.world.Step();
        EXPECT_EQ(scene.gauge->m_AlphaGroup->alpha(), 0.0f);
        scene.world.Step(60);
        EXPECT_EQ(scene.gauge->CurrState(), GaugeState::Idle) << "stays down while the battle is over";
    }
}

}  // namespace
