#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/battle/BattleScene.h"
#include "game/hud/HudTestScene.h"
#include "game/hud/UISwipe.h"

namespace {

using game::UISwipe;
using hud_test::kFrame;
using State = UISwipe::State;

// The player's character with its bottle at the table, no opponent, and the guide watching it;
// the shipped motion parameters are the defaults: a 0.5 s press with scale 1.2, a 1 s slide and
// a 0.5 s pause. The guide is made after
// the character, so in each frame it sees what the character has just become.
class UISwipeTest : public ::testing::Test {
protected:
    UISwipeTest() {
        engine::Transform& canvas = hud_test::MakePixelCanvas();
        engine::RectTransform& area = hud_test::MakeElement(canvas, "SwipeGuide", {270, 300}, {150, 300});
        engine::RectTransform& finger = hud_test::MakeElement(area, "Finger", {0, 0}, {80, 100});
        guideAlpha = &area.gameObject().AddComponent<engine::CanvasGroup>();
        fingerAlpha = &finger.gameObject().AddComponent<engine::CanvasGroup>();
        fingerImage = &finger.gameObject().AddComponent<engine::Image>();
        fingerRect = &finger;
        guide = &area.gameObject().AddComponent<UISwipe>();
        guide->m_MotionParam = &scene.motion();
        guide->m_GameTemporaryParam = &scene.record();
        guide->m_PlayerCharaController = scene.player;
        guide->m_AlphaGroup = guideAlpha;
        guide->m_FingerRect = fingerRect;
        guide->m_FingerImage = fingerImage;
        guide->m_FingerAlphaGroup = fingerAlpha;
    }

    void Step(int frames = 1) { scene.world.Step(frames, kFrame); }
    bool StepUntil(State state, int maxFrames = 600) {
        return scene.world.StepUntil([&] { return guide->CurrState() == state; }, maxFrames, kFrame);
    }
    // Where the finger stands: its anchors and pivot all at (0.5, y).
    [[nodiscard]] float FingerY() const {
        EXPECT_EQ(fingerRect->anchorMin(), fingerRect->anchorMax());
        EXPECT_EQ(fingerRect->pivot(), fingerRect->anchorMin());
        EXPECT_FLOAT_EQ(fingerRect->pivot().x, 0.5f);
        return fingerRect->pivot().y;
    }
    [[nodiscard]] float FingerScale() const { return fingerImage->transform().localScale().x; }

    battle_test::BattleScene scene{{.withEnemyAI = false}};
    engine::CanvasGroup* guideAlpha = nullptr;
    engine::CanvasGroup* fingerAlpha = nullptr;
    engine::Image* fingerImage = nullptr;
    engine::RectTransform* fingerRect = nullptr;
    UISwipe* guide = nullptr;
};

TEST_F(UISwipeTest, PressesThenSlidesAndFadesOverAndOverWhileTheCharacterIsReady) {
    Step(30);
    EXPECT_EQ(guide->CurrState(), State::Idle);
    EXPECT_EQ(guideAlpha->alpha(), 0.0f) << "hidden while no bottle is held";

    scene.player->PickupBottle();
    // Not ready for the pickup's first BottleResetStartTime: still hidden.
    for (int i = 0; i < 8; ++i) {
        Step();
        ASSERT_FALSE(scene.player->IsReadyBottleThrow());
        EXPECT_EQ(guideAlpha->alpha(), 0.0f);
    }
    ASSERT_TRUE(StepUntil(State::TouchDown));
    ASSERT_TRUE(scene.player->IsReadyBottleThrow());
    Step();  // TouchDown's first call

    // Frames after that first call, at 64 frames a second.
    const struct {
        int frame;
        State state;
        float y;
        float alpha;
        float scale;
    } expected[] = {
        {0, State::TouchDown, 0.0f, 0.0f, 2.2f},          // the press starts large and unseen
        {16, State::TouchDown, 0.0f, 0.5f, 1.6f},         // halfway through the press
        {32, State::SlideAndTouchUp, 0.0f, 1.0f, 1.0f},   // pressed: full size, fully seen
        {65, State::SlideAndTouchUp, 0.5f, 0.75f, 1.0f},  // halfway up the slide
        {97, State::SlideAndTouchUp, 1.0f, 0.0f, 1.0f},   // at the top, faded out
        {128, State::SlideAndTouchUp, 1.0f, 0.0f, 1.0f},  // waiting out the pause up there
        {130, State::TouchDown, 0.0f, 0.0f, 2.2f},        // the next press
    };
    int frame = 0;
    for (const auto& e : expected) {
        Step(e.frame - frame);
        frame = e.frame;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(guide->CurrState(), e.state);
        EXPECT_EQ(guideAlpha->alpha(), 1.0f);
        EXPECT_NEAR(FingerY(), e.y, 1e-5f);
        EXPECT_NEAR(fingerAlpha->alpha(), e.alpha, 1e-5f);
        EXPECT_NEAR(FingerScale(), e.scale, 1e-5f);
    }
}

TEST_F(UISwipeTest, AThrowHidesTheGuideNextFrameAndTheNextBottleStartsWithThePress) {
    scene.player->PickupBottle();
    ASSERT_TRUE(StepUntil(State::SlideAndTouchUp));
    Step(20);
    ASSERT_GT(FingerY(), 0.0f);

    scene.player->ThrowBottle(game::TouchController::SwipeDirection::Up, {0.0f, 100.0f}, true, false,
                              battle_test::LandingType::None);
    Step();
    EXPECT_FALSE(scene.player->IsReadyBottleThrow());
    EXPECT_EQ(guide->CurrState(), State::Idle) << "left in the frame of the throw";
    Step();
    EXPECT_EQ(guideAlpha->alpha(), 0.0f) << "and hidden in the next";
    EXPECT_EQ(fingerAlpha->alpha(), 0.0f);
    EXPECT_EQ(FingerY(), 0.0f);

    ASSERT_TRUE(scene.world.StepUntil([&] { return scene.player->IsReadyBottlePickup(); }, 600, kFrame));
    for (int i = 0; i < 30; ++i) {
        Step();
        ASSERT_EQ(guideAlpha->alpha(), 0.0f) << "no hint while the character has no bottle in hand";
    }
    scene.player->PickupBottle();
    ASSERT_TRUE(StepUntil(State::TouchDown));
    Step();
    EXPECT_EQ(FingerY(), 0.0f);
    EXPECT_NEAR(FingerScale(), 2.2f, 1e-5f) << "a new cycle, from the press";
}

}  // namespace
