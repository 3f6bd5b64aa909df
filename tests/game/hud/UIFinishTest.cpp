#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/data/MotionParam.h"
#include "game/hud/HudTestScene.h"
#include "game/hud/UIFinish.h"
#include "support/TestWorld.h"

namespace {

using game::UIFinish;
using hud_test::kFrame;

// The default motion parameters: the strip opens and closes in 0.25 s, the caption slides in and
// out in 0.25 s and holds for 0.5 s; at 64 frames per second a state lasts 16 frames plus its entry.
class UIFinishTest : public ::testing::Test {
protected:
    UIFinishTest() {
        world.LoadScene("Battle", [this] {
            engine::Transform& canvas = hud_test::MakePixelCanvas();
            engine::RectTransform& banner = hud_test::MakeStretched(canvas, "Finish");
            strip = &hud_test::MakeElement(banner, "Strip", {270, 480}, {540, 200});
            caption = &hud_test::MakeElement(banner, "Caption", {0, 0}, {0, 120});
            finish = &banner.gameObject().AddComponent<UIFinish>();
            finish->m_MotionParam = &motion;
            finish->m_BgTransform = strip;
            finish->m_FinishTransform = caption;
        });
    }

    [[nodiscard]] float StripHeight() const { return strip->localScale().y; }
    [[nodiscard]] float CaptionLeft() const { return caption->anchorMin().x; }

    const game::MotionParam motion;
    testing_support::TestWorld world;
    engine::RectTransform* strip = nullptr;
    engine::RectTransform* caption = nullptr;
    UIFinish* finish = nullptr;
};

TEST_F(UIFinishTest, ClosedAndHiddenUntilStarted) {
    world.Step(5, kFrame);
    EXPECT_TRUE(finish->IsEnd());
    EXPECT_FALSE(finish->gameObject().activeSelf());
    EXPECT_EQ(strip->localScale(), engine::Vector3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(caption->anchorMin(), engine::Vector2(-1.0f, 0.5f));
    EXPECT_EQ(caption->anchorMax(), engine::Vector2(0.0f, 0.5f));
}

TEST_F(UIFinishTest, OpensSlidesInHoldsSlidesOutAndCloses) {
    // Frame numbers counted from the start; each state's first frame shows its starting pose.
    // While the strip opens the caption stays where it was: outside, left at first, right later.
    constexpr float kWaiting = 99.0f;
    const struct {
        int frame;
        float stripHeight;
        float captionLeft;
    } poses[] = {
        {1, 0.0f, kWaiting},   // BgOpen enters
        {9, 0.5f, kWaiting},   //   half open
        {17, 1.0f, kWaiting},  //   open
        {18, 1.0f, -1.0f},     // FinishLeftIn enters
        {26, 1.0f, -0.5f},     //   half in
        {34, 1.0f, 0.0f},      //   covering the parent's width
        {35, 1.0f, 0.0f},      // FinishIdle enters
        {67, 1.0f, 0.0f},      //   still holding
        {68, 1.0f, 0.0f},      // FinishRightOut enters
        {76, 1.0f, 0.5f},      //   half out
        {84, 1.0f, 1.0f},      //   gone past the right edge
        {85, 1.0f, 1.0f},      // BgClose enters
        {93, 0.5f, 1.0f},      //   half closed
        {101, 0.0f, 1.0f},     //   closed: the end
    };
    // A second run slides the caption in from the left again.
    for (int run = 0; run < 2; ++run) {
        const float waitingLeft = run == 0 ? -1.0f : 1.0f;
        SCOPED_TRACE(testing::Message() << "run " << run);
        finish->StartFinish();
        EXPECT_FALSE(finish->IsEnd());
        EXPECT_TRUE(finish->gameObject().activeSelf());
        int frame = 0;
        for (const auto& pose : poses) {
            world.Step(pose.frame - frame, kFrame);
            frame = pose.frame;
            const float left = pose.captionLeft == kWaiting ? waitingLeft : pose.captionLeft;
            EXPECT_FLOAT_EQ(StripHeight(), pose.stripHeight) << "frame " << frame;
            EXPECT_FLOAT_EQ(CaptionLeft(), left) << "frame " << frame;
            EXPECT_FLOAT_EQ(caption->anchorMax().x, left + 1.0f) << "frame " << frame;
            EXPECT_EQ(finish->IsEnd(), frame == 101) << "frame " << frame;
        }
        EXPECT_FALSE(finish->gameObject().activeSelf());
        world.Step(10, kFrame);
    }
}

}  // namespace
