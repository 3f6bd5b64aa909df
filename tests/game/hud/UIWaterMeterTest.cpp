/*
 * Checks a water meter whose fill glides to the rate in the match record while a small sine wobble
 * runs on top of it. The Shown helper restates that formula, and the tests compare the image with
 * it at chosen frames after a change. A change of rate starts glide and wobble afresh from the
 * level on display, whereas enabling the meter takes the recorded rate at once. Visibility is
 * separate: the group's alpha follows the state of the battle while the level keeps moving.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"
#include "game/hud/HudTestScene.h"
#include "game/hud/UIWaterMeter.h"
#include "support/TestWorld.h"

namespace {

using game::UIWaterMeter;
using hud_test::kFrame;

// The default motion parameters: a change glides over 0.25 s (16 frames), one wobble radian per second.
class UIWaterMeterTest : public ::testing::Test {
protected:
    UIWaterMeterTest() {
        // Set before the meter exists, so the level it shows on being enabled must come from
        // reading the record, not from a change notice.
        record.SetPlayerWaterRate(0.5f);
        world.LoadScene("Battle", [this] {
            engine::Transform& canvas = hud_test::MakePixelCanvas();
            engine::RectTransform& root = hud_test::MakeElement(canvas, "WaterMeter", {60, 600}, {100, 200});
            group = &root.gameObject().AddComponent<engine::CanvasGroup>();
            auto& bottle = hud_test::MakeStretched(root, "Bottle").gameObject().AddComponent<engine::Image>();
            water = &hud_test::MakeStretched(root, "Water").gameObject().AddComponent<engine::Image>();
            water->SetType(engine::Image::Type::Filled);
            water->SetFillMethod(engine::Image::FillMethod::Vertical);
            meter = &root.gameObject().AddComponent<UIWaterMeter>();
            meter->m_MotionParam = &motion;
            meter->m_GameTemporaryParam = &record;
            meter->m_AlphaGroup = group;
            meter->m_BottleImage = &bottle;
            meter->m_WaterImage = water;
        });
    }

    // What the meter shows this long after the last change (or its enabling), gliding from `from`.
    static float Shown(float from, float to, int framesSinceChange) {
        const float elapsed = static_cast<float>(framesSinceChange) * kFrame;
        // The share of the glide is capped at 1, so after 16 frames only the wobble still moves.
        // From 0.5 to 0.9 after 8 frames, elapsed is 0.125 s and the level 0.7; the wobble adds
        // about 0.00125.
        const float level = from + (to - from) * std::min(elapsed / 0.25f, 1.0f);
        // The sine starts at 0 with each change, so the level does not jump when a glide begins.
        return level + std::sin(elapsed) * 0.01f;
    }

    const game::GameLevelDesignParam rules;
    const game::MotionParam motion;
    game::GameTemporaryParam record{rules};
    testing_support::TestWorld world;
    engine::CanvasGroup* group = nullptr;
    engine::Image* water = nullptr;
    UIWaterMeter* meter = nullptr;
};

TEST_F(UIWaterMeterTest, WobblesAtMostOnePercentAroundTheRate) {
    EXPECT_FLOAT_EQ(water->fillAmount(), 0.5f) << "shows the rate at once when enabled";
    float largest = 0.0f;
    // 500 frames are about 7.8 s, longer than the 6.28 s of a full wobble, so both the highest and
    // the lowest point are passed.
    for (int frame = 1; frame <= 500; ++frame) {
        world.Step(1, kFrame);
        ASSERT_NEAR(water->fillAmount(), Shown(0.5f, 0.5f, frame), 1e-5f) << "frame " << frame;
        largest = std::max(largest, std::abs(water->fillAmount() - 0.5f));
    }
    EXPECT_LE(largest, 0.01f + 1e-6f);
    EXPECT_GT(largest, 0.0099f) << "the wobble is there even with no change running";
}

TEST_F(UIWaterMeterTest, GlidesFromTheShownLevelToANewRate) {
    // 100 frames are 1.5625 s, close to the peak of the sine, so the shown level is about 0.51. A
    // glide wrongly started from the plain rate of 0.5 would miss the half-way value by about
    // 0.005, far beyond the tolerance.
    world.Step(100, kFrame);
    const float shown = water->fillAmount();
    ASSERT_NE(shown, 0.5f) << "the wobble is off its zero point";

    record.SetPlayerWaterRate(0.9f);
    world.Step(8, kFrame);
    EXPECT_NEAR(water->fillAmount(), Shown(shown, 0.9f, 8), 1e-5f) << "half way, the wobble restarted";
    world.Step(8, kFrame);
    EXPECT_NEAR(water->fillAmount(), Shown(shown, 0.9f, 16), 1e-5f) << "arrived";
    world.Step(30, kFrame);
    EXPECT_NEAR(water->fillAmount(), Shown(shown, 0.9f, 46), 1e-5f) << "wobbling about the new rate";
}

TEST_F(UIWaterMeterTest, VisibleOnlyFromTheEndOfTheCountdownToTheDecidingLanding) {
    EXPECT_EQ(group->alpha(), 0.0f) << "hidden from the moment it is enabled";
    world.Step(1, kFrame);
    EXPECT_EQ(group->alpha(), 0.0f) << "countdown";

    record.SetIsStartBattle(true);
    world.Step(1, kFrame);
    EXPECT_EQ(group->alpha(), 1.0f) << "battle";

    // The deciding landing is counted at its contact, before it is shown.
    record.SetPlayerSuccessCountAfterLanding(record.GetNeedSuccessCount());
    // Changed in the same frame as the deciding landing, to show that a hidden meter goes on
    // following the rate.
    record.SetPlayerWaterRate(0.2f);
    world.Step(1, kFrame);
    EXPECT_EQ(group->alpha(), 0.0f) << "after the deciding landing";
    // Worked out by formula because a frame has already passed since the change: the meter had run
    // 2 frames by then, one in the countdown and one in the battle.
    const float shownAtChange = Shown(0.5f, 0.5f, 2);
    // With the frame above this makes 16, the whole glide, so the level is 0.2 plus the wobble.
    world.Step(15, kFrame);
    EXPECT_NEAR(water->fillAmount(), Shown(shownAtChange, 0.2f, 16), 1e-5f) << "the level still moves";
}

TEST_F(UIWaterMeterTest, FollowsTheRecordOnlyWhileEnabled) {
    world.Step(20, kFrame);
    ASSERT_EQ(record.OnChangedPlayerWaterRateAction.size(), 1u);

    meter->gameObject().SetActive(false);
    EXPECT_TRUE(record.OnChangedPlayerWaterRateAction.empty());
    // No meter is subscribed at this point, so it can learn of 0.7 only by reading the record when
    // it is enabled again.
    record.SetPlayerWaterRate(0.7f);

    meter->gameObject().SetActive(true);
    EXPECT_EQ(record.OnChangedPlayerWaterRateAction.size(), 1u);
    EXPECT_FLOAT_EQ(water->fillAmount(), 0.7f) << "re-enabled at the rate it missed, without a glide";

    world.LoadScene("Next", [] {});
    EXPECT_TRUE(record.OnChangedPlayerWaterRateAction.empty()) << "gone with its scene";
    // The record is still alive without the scene, and a change to it must run through with nobody
    // listening.
    record.SetPlayerWaterRate(0.3f);
}

}  // namespace
