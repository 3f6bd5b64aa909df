/*
 * Checks a gauge that fills and changes colour according to the power of the player's last throw.
 * Each power set in the record restarts the bar from empty, and it then grows evenly to the
 * power's share of the allowed range. The tests write powers to the record, step a number of
 * frames and compare fill and colour together through ExpectBar. The last one covers the
 * subscription while the gauge is disabled, enabled again and destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"
#include "game/hud/HudTestScene.h"
#include "game/hud/UIThrowGauge.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using game::UIThrowGauge;
using hud_test::kFrame;

// The two colours differ in all four channels, alpha included, so a channel left out of the blend
// shows up.
constexpr Color kEmptyColor{0.0f, 0.2f, 1.0f, 1.0f};
constexpr Color kFullColor{1.0f, 0.6f, 0.0f, 0.5f};

// The default rule book (powers 50 to 300) and motion parameters (the bar grows over 1 s = 64 frames).
class UIThrowGaugeTest : public ::testing::Test {
protected:
    UIThrowGaugeTest() {
        record.SetPlayerThrowPower(300.0f);  // a throw before the gauge exists
        world.LoadScene("Battle", [this] {
            engine::Transform& canvas = hud_test::MakePixelCanvas();
            engine::RectTransform& bar = hud_test::MakeElement(canvas, "Gauge", {270, 100}, {400, 40});
            image = &bar.gameObject().AddComponent<engine::Image>();
            image->SetType(engine::Image::Type::Filled);
            gauge = &bar.gameObject().AddComponent<UIThrowGauge>();
            gauge->m_GameLevelDesignParam = &rules;
            gauge->m_MotionParam = &motion;
            gauge->m_GameTemporaryParam = &record;
            gauge->m_GaugeImage = image;
            gauge->m_MinColor = kEmptyColor;
            gauge->m_MaxColor = kFullColor;
        });
    }

    // Derives the expected colour from the expected fill, not from the image's own, so the two are
    // checked independently. A fill of 0.5 expects red 0.5, green 0.4, blue 0.5 and alpha 0.75.
    void ExpectBar(float fill, const char* when) {
        EXPECT_NEAR(image->fillAmount(), fill, 1e-5f) << when;
        const Color c = image->color();
        const auto mix = [fill](float a, float b) { return a + (b - a) * fill; };
        EXPECT_NEAR(c.r, mix(kEmptyColor.r, kFullColor.r), 1e-5f) << when;
        EXPECT_NEAR(c.g, mix(kEmptyColor.g, kFullColor.g), 1e-5f) << when;
        EXPECT_NEAR(c.b, mix(kEmptyColor.b, kFullColor.b), 1e-5f) << when;
        EXPECT_NEAR(c.a, mix(kEmptyColor.a, kFullColor.a), 1e-5f) << when;
    }

    // The rules come before the record built from them, and all three come before the world whose
    // gauge points at them.
    const game::GameLevelDesignParam rules;
    const game::MotionParam motion;
    game::GameTemporaryParam record{rules};
    testing_support::TestWorld world;
    engine::Image* image = nullptr;
    UIThrowGauge* gauge = nullptr;
};

TEST_F(UIThrowGaugeTest, GrowsLinearlyToThePowersShareOfTheRange) {
    // The power recorded before the gauge existed is shown from its first frame on.
    world.Step(1, kFrame);
    // Power 300 is the top of the range, so the target is 1 and one frame of 64 gives 1/64.
    ExpectBar(1.0f / 64.0f, "first frame of the earlier throw");
    world.Step(63, kFrame);
    ExpectBar(1.0f, "earlier throw after the duration");

    // The rate is (power - 50) / 250, held between 0 and 1: 240 gives 190 / 250 = 0.76, while 20
    // and 420 fall outside the range and give 0 and 1. Halfway through its growth, the bar for 240
    // stands at 0.38.
    const struct {
        float power;
        float rate;
    } cases[] = {{20.0f, 0.0f},   {50.0f, 0.0f},  {175.0f, 0.5f},
                 {240.0f, 0.76f}, {300.0f, 1.0f}, {420.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power);
        record.SetPlayerThrowPower(c.power);
        world.Step(32, kFrame);
        ExpectBar(0.5f * c.rate, "half the duration");
        world.Step(32, kFrame);
        ExpectBar(c.rate, "the whole duration");
        // Running past the duration shows that the bar stops at its target.
        world.Step(20, kFrame);
        ExpectBar(c.rate, "afterwards");
    }
}

TEST_F(UIThrowGaugeTest, EachNewPowerRestartsTheBarFromEmpty) {
    world.Step(48, kFrame);
    ExpectBar(0.75f, "three quarters of the way to full");
    record.SetPlayerThrowPower(175.0f);
    world.Step(1, kFrame);
    // The target is now 0.5, so one frame gives 0.5 / 64. A bar that went on from its earlier 0.75
    // would stand far higher.
    ExpectBar(0.5f / 64.0f, "one frame into the second throw");
    world.Step(63, kFrame);
    ExpectBar(0.5f, "second throw complete");
}

TEST_F(UIThrowGaugeTest, FollowsTheRecordOnlyWhileEnabled) {
    world.Step(64, kFrame);
    ASSERT_EQ(record.OnChangedPlayerThrowPowerAction.size(), 1u);

    gauge->gameObject().SetActive(false);
    EXPECT_TRUE(record.OnChangedPlayerThrowPowerAction.empty());
    record.SetPlayerThrowPower(175.0f);  // reaches no disabled gauge
    world.Step(10, kFrame);
    ExpectBar(1.0f, "hidden: the bar keeps what it showed");

    // Coming back shows the throw it missed, growing from empty.
    gauge->gameObject().SetActive(true);
    EXPECT_EQ(record.OnChangedPlayerThrowPowerAction.size(), 1u);
    world.Step(1, kFrame);
    ExpectBar(0.5f / 64.0f, "first frame after re-enabling");

    // The gauge and image pointers must not be used from here on; the remaining lines touch only
    // the record.
    engine::Destroy(gauge->gameObject());
    world.Step(1, kFrame);
    EXPECT_TRUE(record.OnChangedPlayerThrowPowerAction.empty()) << "a destroyed gauge is called no more";
    record.SetPlayerThrowPower(60.0f);
}

}  // namespace
