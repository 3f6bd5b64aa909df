/*
 * Checks the screen fade's view in two ways. The first test wires a fade manager, a canvas group
 * and the view by hand and reads the alpha and the blocking flag after a number of frames. The
 * second starts the shipped content, puts a button under the overlay and taps it, so the blocking
 * is proved through the real event path. Both count frames exactly, because progress moves by a
 * quarter in each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSimulator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/FadeManager.h"
#include "game/framework/Startup.h"
#include "game/framework/UIScreenFade.h"
#include "support/TestWorld.h"

namespace {

using game::FadeManager;
using game::UIScreenFade;
using testing_support::TestWorld;

// A power of two adds up without rounding, which allows the progress and the alpha to be compared
// with EXPECT_EQ. A full fade takes four of these frames.
constexpr float kFrame = 1.0f / 16.0f;

TEST(UIScreenFadeTest, ShowsTheProgressAndBlocksOnlyWhenAskedAndNotClear) {
    // The five-frame cases run one frame past the end, where the alpha must stay at 1. Blocking
    // needs both the flag and some cover: with the flag set, a clear screen at alpha 0 still lets
    // touches through.
    const struct {
        bool isBlockTouch;
        int fadeOutFrames;  // a quarter of the way out each
        float alpha;
        bool blocks;
    } cases[] = {
        {true, 0, 0.0f, false},  {true, 1, 0.25f, true},  {true, 5, 1.0f, true},
        {false, 2, 0.5f, false}, {false, 5, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.isBlockTouch << ", frames " << c.fadeOutFrames);
        TestWorld world;
        engine::GameObject& object = world.runtime().CreateGameObject("Fade");
        auto& fade = object.AddComponent<FadeManager>();
        auto& group = object.AddComponent<engine::CanvasGroup>();
        auto& view = object.AddComponent<UIScreenFade>();
        view.m_AlphaGroup = &group;
        view.m_IsBlockTouch = c.isBlockTouch;
        if (c.fadeOutFrames > 0) fade.StartFade(1.0f);
        // At least one frame runs even when no fade is started, so that the view gets to write its
        // values to the group.
        world.Step(std::max(c.fadeOutFrames, 1), kFrame);
        EXPECT_EQ(group.alpha(), c.alpha);
        EXPECT_EQ(group.blocksRaycasts(), c.blocks);
    }
}

// Counts the presses that reach it.
class PressCounter final : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(const engine::PointerEventData&) override { ++presses; }
};

// The shipped overlay over a screen-filling button, pressed with a finger through the UI.
class ScreenFadeTouchTest : public ::testing::Test {
protected:
    // The order matters. Content has to be registered before the startup object is built from its
    // template, and the parameters are loaded before anything runs with them. The scene with the
    // button comes after that, so the overlay has to survive the load to cover it.
    ScreenFadeTouchTest() {
        engine::Input::SetTouchSupported(true);
        content::RegisterContent();
        content::ParameterAssets::Load();
        game::StartupAccess::Initialize();
        world.LoadScene("Menu", [this] {
            engine::Runtime& runtime = world.runtime();
            engine::GameObject& canvas = runtime.CreateGameObject<engine::RectTransform>("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::GameObject& button =
                runtime.CreateGameObject<engine::RectTransform>("Button", &canvas.transform());
            auto& rect = static_cast<engine::RectTransform&>(button.transform());
            rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
            rect.SetSizeDelta({0.0f, 0.0f});
            button.AddComponent<engine::Image>();
            counter = &button.AddComponent<PressCounter>();
        });
        world.Step(1, kFrame);
        // The scene above creates no fade manager; this one came with the startup object.
        fade = FadeManager::Instance();
    }

    // A tap in the middle of the screen; true when the button felt it.
    bool TapReachesButton() {
        const int before = counter->presses;
        engine::PointerSimulator finger;
        finger.Press({270.0f, 480.0f});
        world.Step(1, kFrame);
        finger.Release();
        world.Step(1, kFrame);
        return counter->presses > before;
    }

    TestWorld world;
    // Initialised from the world, so it must stay declared below it. Both exist before the
    // constructor's body builds the scene.
    engine::EventSystem& events = world.runtime().AddSubsystem<engine::EventSystem>();
    PressCounter* counter = nullptr;
    FadeManager* fade = nullptr;
};

TEST_F(ScreenFadeTouchTest, SwallowsTouchesUntilTheScreenIsFullyClear) {
    EXPECT_TRUE(TapReachesButton()) << "a clear screen lets touches through";

    fade->StartFade(1.0f);
    // Four frames cover the screen; the fifth leaves the fade finished, so the tap below meets a
    // cover at rest.
    world.Step(5, kFrame);
    ASSERT_FALSE(fade->IsFading());
    EXPECT_FALSE(TapReachesButton()) << "covered";

    // Fade in until only the last quarter of the cover is left: still blocking.
    fade->StartFade(0.0f);
    world.Step(3, kFrame);
    // Three of four quarters are gone. The press frame takes the last one, so progress is 0 after
    // the tap, but the press was still met by the cover that stood at 0.25. The next tap starts on
    // a clear screen and gets through.
    ASSERT_EQ(fade->Progress(), 0.25f);
    EXPECT_FALSE(TapReachesButton()) << "the tap lands in the fade's last frame";
    ASSERT_EQ(fade->Progress(), 0.0f);
    EXPECT_TRUE(TapReachesButton());
}

}  // namespace
