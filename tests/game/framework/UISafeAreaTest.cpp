/*
 * Lays a panel out over the safe area of a simulated phone screen and checks its anchors. A test
 * first describes the screen with Hold(), then builds the panel, which takes its layout during the
 * first step. Later changes to the screen show whether the component computes again: with a known
 * orientation it does so when the orientation changes, with an unknown one in each frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/UISafeArea.h"
#include "support/TestWorld.h"

namespace {

using engine::DeviceOrientation;
using engine::Rect;
using engine::Screen;
using engine::Vector2;
using testing_support::TestWorld;

// A panel with the component under a canvas, on a screen the test sets up like a phone would.
class UISafeAreaTest : public ::testing::Test {
protected:
    // Call this before MakePanel() as well, since the first layout uses the values in force at
    // that time.
    void Hold(int width, int height, const Rect& safeArea, DeviceOrientation orientation) {
        Screen::SetResolution(width, height);
        Screen::SetSafeArea(safeArea);
        Screen::SetOrientation(orientation);
    }

    // Loads a new scene with a new panel and steps once, so that the returned rectangle is already
    // laid out. The reference belongs to that scene; do not use it after another call.
    engine::RectTransform& MakePanel() {
        world.LoadScene("Screen", [this] {
            engine::Runtime& runtime = world.runtime();
            engine::GameObject& canvas = runtime.CreateGameObject<engine::RectTransform>("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::GameObject& panel =
                runtime.CreateGameObject<engine::RectTransform>("Panel", &canvas.transform());
            panelRect = static_cast<engine::RectTransform*>(&panel.transform());
            // Authored offsets that the layout must clear (size) or leave alone (position).
            panelRect->SetSizeDelta({40.0f, 30.0f});
            panelRect->SetAnchoredPosition({0.0f, 0.0f});
            panel.AddComponent<game::UISafeArea>();
        });
        world.Step();
        return *panelRect;
    }

    // The anchors are fractions of the screen, found by division, so they are compared with a
    // float tolerance.
    static void ExpectAnchors(const engine::RectTransform& rect, Vector2 min, Vector2 max) {
        EXPECT_FLOAT_EQ(rect.anchorMin().x, min.x);
        EXPECT_FLOAT_EQ(rect.anchorMin().y, min.y);
        EXPECT_FLOAT_EQ(rect.anchorMax().x, max.x);
        EXPECT_FLOAT_EQ(rect.anchorMax().y, max.y);
    }

    TestWorld world;
    engine::RectTransform* panelRect = nullptr;
};

TEST_F(UISafeAreaTest, StretchesOverTheSafeAreaFromTheStart) {
    // The anchors are the edges of the safe area divided by the screen size. With the notch the
    // area runs from 10 to 10 + 180 = 190 of 200 pixels, giving 0.05 and 0.95. On the wide screen
    // it ends at 132 + 2172 = 2304 of 2436 across and at 63 + 1062 = 1125 of 1125 upwards, so its
    // top anchor is 1.
    const struct {
        const char* name;
        int width, height;
        Rect safeArea;
        Vector2 min, max;
    } cases[] = {
        {"no cut-outs", 100, 200, {0, 0, 100, 200}, {0, 0}, {1, 1}},
        {"notch and home bar", 100, 200, {0, 10, 100, 180}, {0, 0.05f}, {1, 0.95f}},
        {"wide screen, notch at the side",
         2436,
         1125,
         {132, 63, 2172, 1062},
         {132.0f / 2436, 63.0f / 1125},
         {2304.0f / 2436, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.width, c.height, c.safeArea, DeviceOrientation::Portrait);
        const engine::RectTransform& panel = MakePanel();
        ExpectAnchors(panel, c.min, c.max);
        EXPECT_EQ(panel.sizeDelta(), Vector2(0.0f));
        EXPECT_EQ(panel.anchoredPosition(), Vector2(0.0f));
        // Checks the outcome in pixels too: the anchors give the safe area only if the size delta
        // has been cleared, and the 40 by 30 set in MakePanel() would push the edges outwards.
        const Rect laidOut = panel.GetScreenRect();
        EXPECT_NEAR(laidOut.x, c.safeArea.x, 0.01f);
        EXPECT_NEAR(laidOut.yMax(), c.safeArea.yMax(), 0.01f);
    }
}

TEST_F(UISafeAreaTest, RecomputesOnlyWhenTheDeviceTurns) {
    Hold(100, 200, {0, 10, 100, 180}, DeviceOrientation::Portrait);
    engine::RectTransform& panel = MakePanel();

    // Held still: a changed safe area goes unnoticed.
    Screen::SetSafeArea({0, 20, 100, 160});
    // Several frames pass, yet the anchors keep the values of the first layout; the new area would
    // have given 0.1 and 0.9.
    world.Step(3);
    ExpectAnchors(panel, {0, 0.05f}, {1, 0.95f});

    // Turning swaps the screen's sides and moves the notch to the left: 10 / 200 = 0.05 and 190 /
    // 200 = 0.95, now across instead of upwards.
    Hold(200, 100, {10, 0, 180, 100}, DeviceOrientation::LandscapeLeft);
    world.Step();
    ExpectAnchors(panel, {0.05f, 0}, {0.95f, 1});

    // Face up is a change of its own.
    Screen::SetSafeArea({20, 0, 160, 100});
    Screen::SetOrientation(DeviceOrientation::FaceUp);
    world.Step();
    // The screen size is unchanged and the area now runs from 20 to 180 of 200, so the new anchors
    // prove that the orientation alone set off the computation.
    ExpectAnchors(panel, {0.1f, 0}, {0.9f, 1});
}

// Without a known orientation there is no turn to wait for. The orientation stays Unknown
// throughout, and each step still picks up the area set just before it.
TEST_F(UISafeAreaTest, UnknownOrientationFollowsTheSafeAreaEveryFrame) {
    Hold(100, 200, {0, 10, 100, 180}, DeviceOrientation::Unknown);
    engine::RectTransform& panel = MakePanel();
    ExpectAnchors(panel, {0, 0.05f}, {1, 0.95f});
    Screen::SetSafeArea({0, 20, 100, 160});
    world.Step();
    ExpectAnchors(panel, {0, 0.1f}, {1, 0.9f});
    Screen::SetSafeArea({10, 0, 80, 200});
    world.Step();
    // This area is inset at the sides: 10 / 100 = 0.1 and 90 / 100 = 0.9 across, while the
    // vertical anchors return to the full height.
    ExpectAnchors(panel, {0.1f, 0}, {0.9f, 1});
}

}  // namespace
