/*
 * Drives on-screen buttons with simulated mouse and touch input and checks which callbacks fire,
 * what is logged and which button the manager holds as pressed. The fixtures build on each other:
 * one makes canvases and buttons, the next loads a scene with a manager and two subscribed
 * buttons, and the last layer picks the input path. A test sets the input, steps the world and
 * reads the callbacks from a list that the fixture shares with its handlers. Input has to be set
 * before the step that should see it, because pointer events are delivered while the world steps.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSimulator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/Startup.h"
#include "game/input/ButtonController.h"
#include "game/input/ButtonManager.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::PointerSimulator;
using engine::Rect;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using game::ButtonController;
using game::ButtonManager;
using testing_support::TestWorld;
using Calls = std::vector<std::string>;

// The unnamed namespace keeps this type apart from a type of the same name in another test file.
enum class Path { Mouse, Touch };

// Supplies the last part of a test instance's name. GoogleTest accepts only letters, digits and
// underscores here, and each parameter needs a different name.
std::string PathName(const ::testing::TestParamInfo<Path>& param) {
    return param.param == Path::Mouse ? "Mouse" : "Touch";
}
// GoogleTest finds this through argument-dependent lookup when it prints a parameter, so it must
// stay in the namespace of Path.
void PrintTo(Path path, std::ostream* out) {
    *out << (path == Path::Mouse ? "mouse path" : "touch path");
}

// The rectangles are x, y, width and height. A spans x 100 to 240 and y 400 to 480, so kInA is its
// centre; B starts at x 300, which leaves a 60 pixel gap. kNowhere lies outside both.
const Rect kRectA{100, 400, 140, 80};
const Rect kRectB{300, 400, 140, 80};
const Vector2 kInA{170, 440};
const Vector2 kInB{370, 440};
const Vector2 kNowhere{20, 20};

// A canvas in screen pixels with buttons on it; pointer events come from the EventSystem.
class ButtonFixture {
protected:
    ButtonFixture() { world.runtime().AddSubsystem<engine::EventSystem>(); }

    // A button of that name over the pixel rectangle, under the canvas.
    ButtonController& MakeButton(engine::Transform& canvas, const char* name, const Rect& pixels) {
        engine::GameObject& object = world.runtime().CreateGameObject<engine::RectTransform>(name, &canvas);
        auto& rt = static_cast<engine::RectTransform&>(object.transform());
        // With anchors and pivot all at zero, the anchored position is the offset between the same
        // corner of canvas and button, so pixels.min() and pixels.size() can be used unchanged.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition(pixels.min());
        rt.SetSizeDelta(pixels.size());
        object.AddComponent<engine::Image>();
        return object.AddComponent<ButtonController>();
    }

    static engine::Transform& MakeCanvas() {
        engine::GameObject& object =
            engine::Runtime::Current().CreateGameObject<engine::RectTransform>("Canvas");
        // Constant pixel size keeps canvas units tied to pixels, which lets the tests aim at a
        // button with the same numbers that placed it.
        object.AddComponent<engine::Canvas>().SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
        return object.transform();
    }

    // Records "<name>.<event>" for every callback, "#<n>" added for the numbered ones.
    void Subscribe(ButtonController& button, const std::string& name, bool numbered = true) {
        // The name is captured by value because the delegate outlives this call. The event is kept
        // as a bare pointer, which is fine for string literals but not for a temporary string.
        const auto plain = [this, name](const char* event) {
            return engine::Delegate<>::From([this, name, event] { calls.push_back(name + "." + event); });
        };
        const auto num = [this, name](const char* event) {
            return engine::Delegate<std::int32_t>::From([this, name, event](std::int32_t n) {
                calls.push_back(name + "." + event + "#" + std::to_string(n));
            });
        };
        button.OnPointerDownAction.Add(plain("down"));
        button.OnPointerExitAction.Add(plain("exit"));
        button.OnPointerClickAction.Add(plain("click"));
        // Stopping here leaves a button with plain handlers alone, which is how a test can show
        // that a numbered button does not fall back to them.
        if (!numbered) return;
        button.OnPointerDownAction_num.Add(num("down"));
        button.OnPointerExitAction_num.Add(num("exit"));
        button.OnPointerClickAction_num.Add(num("click"));
    }

    // Runs one frame and returns the callbacks it fired.
    Calls Frame() {
        // Clearing first limits the result to this frame. A callback fired outside a step stays in
        // the list until the next Frame() and has to be read from calls directly.
        calls.clear();
        world.Step();
        return calls;
    }
    Calls Touches(std::vector<Touch> touches) {
        // The list describes the fingers of the coming frame, each with its own phase, so it must
        // be set before the step.
        Input::SetTouches(touches);
        return Frame();
    }

    [[nodiscard]] int Logged(const std::string& line) { return world.log().Count(spdlog::level::info, line); }

    TestWorld world;
    Calls calls;
};

// A manager and buttons A and B in one scene.
class ButtonScene : public ButtonFixture {
protected:
    ButtonScene() {
        // The builder fills the four pointers while the scene loads. Subscribe dereferences a and
        // b right afterwards, so the builder must have run by the time LoadScene returns.
        world.LoadScene("Menu", [this] {
            manager = &world.runtime().CreateGameObject("ButtonManager").AddComponent<ButtonManager>();
            canvas = &MakeCanvas();
            a = &MakeButton(*canvas, "A", kRectA);
            b = &MakeButton(*canvas, "B", kRectB);
        });
        Subscribe(*a, "A");
        Subscribe(*b, "B");
    }

    ButtonManager* manager = nullptr;
    engine::Transform* canvas = nullptr;
    ButtonController* a = nullptr;
    ButtonController* b = nullptr;
};

class ButtonControllerTest : public ButtonScene, public ::testing::TestWithParam<Path> {
protected:
    // The base class has already built the world and the scene here, so the path is chosen after
    // loading but before the first frame.
    ButtonControllerTest() { Input::SetTouchSupported(GetParam() == Path::Touch); }
    PointerSimulator pointer;
};

// The mouse path, which the test world starts on.
class ButtonSceneTest : public ButtonScene, public ::testing::Test {};

// Two fingers at once need the touch list itself.
class ButtonMultiTouchTest : public ButtonSceneTest {
protected:
    ButtonMultiTouchTest() { Input::SetTouchSupported(true); }
};

// The movement delta stays zero even for Moved; these tests work by position and phase.
Touch Finger(int id, Vector2 position, TouchPhase phase) {
    return Touch{id, position, {}, phase};
}

// One full tap: the press makes A the active button, the release fires the click and frees it, and
// moving away adds no callback. The exit line is counted at the end because the leave is logged
// even when it fires nothing.
TEST_P(ButtonControllerTest, TapFiresDownThenClickAndFreesThePress) {
    EXPECT_EQ(a->m_iButtonNum, ButtonController::kNoButtonNum);
    EXPECT_EQ(manager->ActiveButton(), nullptr);
    Calls fired;
    pointer.MoveTo(kInA);  // hover, on the mouse path
    Frame();
    pointer.Press(kInA);
    fired = Frame();
    EXPECT_EQ(fired, Calls{"A.down"});
    EXPECT_EQ(manager->ActiveButton(), a);
    EXPECT_EQ(Logged("down A"), 1);

    pointer.Release();
    fired = Frame();
    EXPECT_EQ(fired, Calls{"A.click"});
    EXPECT_EQ(manager->ActiveButton(), nullptr);
    pointer.MoveTo(kNowhere);
    fired = Frame();
    EXPECT_TRUE(fired.empty()) << "the trailing leave finds the press already free";
    EXPECT_EQ(Logged("click A"), 1);
    EXPECT_EQ(Logged("exit A"), 1);
}

// Leaving A while pressed fires the exit and gives up the press. Coming back with the pointer
// still down does not restore it, so the release finds nothing to click.
TEST_P(ButtonControllerTest, SlidingOffCancelsAndALaterReleaseDoesNotClick) {
    pointer.Press(kInA);
    EXPECT_EQ(Frame(), Calls{"A.down"});
    pointer.MoveTo(kNowhere);
    EXPECT_EQ(Frame(), Calls{"A.exit"});
    EXPECT_EQ(manager->ActiveButton(), nullptr);

    pointer.MoveTo(kInA);
    EXPECT_TRUE(Frame().empty());
    pointer.Release();
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Logged("click A"), 1) << "the click is still logged, with nothing to fire";
}

// A has plain and numbered handlers subscribed, yet with number 3 set only entries ending in "#3"
// appear. The first press ends in a click, the second in an exit, and the release after that exit
// adds nothing.
TEST_P(ButtonControllerTest, NumberedButtonsFireOnlyTheirNumberedCallbacks) {
    a->m_iButtonNum = 3;
    Calls fired;
    // Frame() empties the shared list on each call, so this gathers the results of several frames
    // in order.
    const auto frame = [&] {
        for (const auto& call : Frame()) fired.push_back(call);
    };
    pointer.Press(kInA);
    frame();
    pointer.Release();
    frame();
    pointer.Press(kInA);
    frame();
    pointer.MoveTo(kNowhere);
    frame();
    pointer.Release();
    frame();
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(fired, (Calls{"A.down#3", "A.click#3", "A.down#3", "A.exit#3"}));

    // A number but only plain handlers: nothing fires, there is no fallback.
    ButtonController& c = MakeButton(*canvas, "C", {100, 600, 140, 80});
    c.m_iButtonNum = 5;
    Subscribe(c, "C", false);
    fired.clear();
    pointer.Press({170, 640});
    frame();
    pointer.Release();
    frame();
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(Logged("down C"), 1);
    EXPECT_EQ(Logged("click C"), 1);
}

// Switching off the component and deactivating its object must both act like a leave. Otherwise
// the manager would go on holding a button that can no longer receive its release.
TEST_P(ButtonControllerTest, DisablingAPressedButtonFiresExitAndFreesThePress) {
    struct Case {
        const char* name;
        void (*disable)(ButtonController&, bool off);
    };
    const Case cases[] = {
        {"component", [](ButtonController& b, bool off) { b.SetEnabled(!off); }},
        {"object", [](ButtonController& b, bool off) { b.gameObject().SetActive(!off); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.log().Clear();
        pointer.Press(kInA);
        EXPECT_EQ(Frame(), Calls{"A.down"});
        // Disabling fires the exit at once, outside a frame. The list still holds "A.down" from
        // the last Frame(), so it is emptied by hand before the call.
        calls.clear();
        c.disable(*a, true);
        EXPECT_EQ(calls, Calls{"A.exit"});
        EXPECT_EQ(manager->ActiveButton(), nullptr);
        EXPECT_EQ(Logged("exit A"), 1);
        pointer.Release();
        EXPECT_TRUE(Frame().empty());
        c.disable(*a, false);

        // The press is free for another button.
        pointer.Press(kInB);
        EXPECT_EQ(Frame(), Calls{"B.down"});
        pointer.Release();
        EXPECT_EQ(Frame(), Calls{"B.click"});
        // Takes the pointer off B and lets the leave be handled, so that the next case starts with
        // the pointer over neither button.
        pointer.MoveTo(kNowhere);
        Frame();
    }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ButtonControllerTest, ::testing::Values(Path::Mouse, Path::Touch),
                         PathName);

// Follows the manager's single active press across two buttons. Finger 1 taps B while A holds the
// press, so B's count goes up and back to 0 without a callback. Finger 2 then raises it to 1 and
// stays, A's click frees the press, and finger 3 makes B active while raising its count to 2; down
// fires only for the first finger counted.
TEST_F(ButtonMultiTouchTest, OneButtonOwnsThePressAndOthersOnlyCount) {
    EXPECT_EQ(Touches({Finger(0, kInA, TouchPhase::Began)}), Calls{"A.down"});
    // A second finger taps B: B logs and counts, but fires nothing.
    EXPECT_TRUE(
        Touches({Finger(0, kInA, TouchPhase::Stationary), Finger(1, kInB, TouchPhase::Began)}).empty());
    EXPECT_TRUE(
        Touches({Finger(0, kInA, TouchPhase::Stationary), Finger(1, kInB, TouchPhase::Ended)}).empty());
    EXPECT_EQ(Logged("down B"), 1);
    EXPECT_EQ(Logged("click B"), 1);
    EXPECT_EQ(manager->ActiveButton(), a);

    // A third finger stays on B while A's finger lifts.
    EXPECT_TRUE(
        Touches({Finger(0, kInA, TouchPhase::Stationary), Finger(2, kInB, TouchPhase::Began)}).empty());
    EXPECT_EQ(Touches({Finger(0, kInA, TouchPhase::Ended), Finger(2, kInB, TouchPhase::Stationary)}),
              Calls{"A.click"});
    // B takes the next press, but with the finger already counted on it, it fires no down.
    EXPECT_TRUE(
        Touches({Finger(2, kInB, TouchPhase::Stationary), Finger(3, kInB, TouchPhase::Began)}).empty());
    EXPECT_EQ(manager->ActiveButton(), b);
}

// Down adds one to the button's count, while click and leave each take one off. In the first half
// the count reaches 2, finger 1's click makes it 1 and its leave makes it 0, so exit fires. In the
// second half finger 1's leave makes it 1 and finger 0's click makes it 0, so click fires.
TEST_F(ButtonMultiTouchTest, WithSeveralFingersTheEventThatEmptiesTheCounterDecides) {
    // The second finger's tap brings the counter to 0 with its leave: exit, though one finger stays.
    EXPECT_EQ(Touches({Finger(0, kInA, TouchPhase::Began)}), Calls{"A.down"});
    EXPECT_TRUE(
        Touches({Finger(0, kInA, TouchPhase::Stationary), Finger(1, kInA, TouchPhase::Began)}).empty())
        << "only the first down fires";
    EXPECT_EQ(Touches({Finger(0, kInA, TouchPhase::Stationary), Finger(1, kInA, TouchPhase::Ended)}),
              Calls{"A.exit"});
    EXPECT_EQ(manager->ActiveButton(), nullptr);
    EXPECT_TRUE(Touches({Finger(0, kInA, TouchPhase::Ended)}).empty());

    // The second finger slides off first: the remaining finger's release clicks.
    EXPECT_EQ(Touches({Finger(0, kInA, TouchPhase::Began)}), Calls{"A.down"});
    Touches({Finger(0, kInA, TouchPhase::Stationary), Finger(1, kInA, TouchPhase::Began)});
    EXPECT_TRUE(
        Touches({Finger(0, kInA, TouchPhase::Stationary), Finger(1, kNowhere, TouchPhase::Moved)}).empty());
    EXPECT_EQ(Touches({Finger(0, kInA, TouchPhase::Ended), Finger(1, kNowhere, TouchPhase::Stationary)}),
              Calls{"A.click"});
    EXPECT_TRUE(Touches({Finger(1, kNowhere, TouchPhase::Ended)}).empty());
}

// Either switch alone is enough to make IsButtonEnable() false. While it is false, presses must
// neither log, count nor take the active press, or the button would come back with a count that no
// longer matches.
TEST_F(ButtonMultiTouchTest, DisabledButtonsAreSilentAndLeaveTheCounterAlone) {
    struct Case {
        const char* name;
        void (*set)(ButtonController&, bool enable);
    };
    const Case cases[] = {
        {"EnableButton", [](ButtonController& b, bool enable) { b.SetEnableButton(enable); }},
        {"m_EnableInterface", [](ButtonController& b, bool enable) { b.m_EnableInterface = enable; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.log().Clear();
        c.set(*a, false);
        EXPECT_FALSE(a->IsButtonEnable());
        Touches({Finger(0, kInA, TouchPhase::Began)});
        EXPECT_EQ(manager->ActiveButton(), nullptr);
        Touches({Finger(0, kInA, TouchPhase::Ended)});
        // A finger pressed while disabled stays down across the re-enabling.
        Touches({Finger(1, kInA, TouchPhase::Began)});
        EXPECT_TRUE(world.log().lines().empty());

        c.set(*a, true);
        // Had the disabled downs been counted, this one would be a second finger and fire nothing.
        EXPECT_EQ(Touches({Finger(1, kInA, TouchPhase::Stationary), Finger(0, kInA, TouchPhase::Began)}),
                  Calls{"A.down"});
        // Finger 0 is the only one counted, so its leave brings the count from 1 to 0 and fires
        // exit although finger 1 is still on the button.
        EXPECT_EQ(Touches({Finger(1, kInA, TouchPhase::Stationary), Finger(0, kNowhere, TouchPhase::Moved)}),
                  Calls{"A.exit"});
        EXPECT_TRUE(Touches({Finger(1, kInA, TouchPhase::Ended)}).empty());
        EXPECT_EQ(manager->ActiveButton(), nullptr);
        // Ends the last finger so that the next case starts without one on the screen.
        Touches({Finger(0, kNowhere, TouchPhase::Ended)});
    }
}

TEST_F(ButtonSceneTest, ALeaveWithNothingCountedFreesThePressSilently) {
    manager->SetActiveButton(a);  // ActiveButton is writable by anyone
    PointerSimulator mouse;
    // The pointer has to enter A first, since without an enter there would be no leave to handle.
    mouse.MoveTo(kInA);
    Frame();
    mouse.MoveTo(kNowhere);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Logged("exit A"), 1);
    EXPECT_EQ(manager->ActiveButton(), nullptr);
}

// Uses the manager made by the startup code instead of one placed in a scene, and checks that it
// survives a scene change but drops the pressed button that goes with the old scene.
TEST(ButtonStartupTest, TheStartupManagerOutlivesScenesAndADestroyedButtonLosesThePress) {
    // Deriving from the fixture gives Load access to its protected helpers, and the using
    // declaration opens world to the test body.
    struct Menu : ButtonFixture {
        ButtonController* Load(const char* scene) {
            ButtonController* button = nullptr;
            // Every scene gets its button at the same rectangle, so one press point reaches
            // whichever button is loaded.
            world.LoadScene(scene, [&] { button = &MakeButton(MakeCanvas(), scene, kRectA); });
            return button;
        }
        using ButtonFixture::world;
    } menu;
    // Content is registered and the parameter tables are loaded before startup runs, and the
    // manager is looked up only after that.
    content::RegisterContent();
    content::ParameterAssets::Load();
    game::StartupAccess::Initialize();
    ButtonManager* manager = ButtonManager::Instance();
    // An assertion that ends the test, because the lines below dereference the pointer.
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->m_IsDontDestory);

    ButtonController* first = menu.Load("Setting");
    PointerSimulator pointer;
    pointer.Press(kInA);
    menu.world.Step();
    EXPECT_EQ(manager->ActiveButton(), first);

    // The scene goes while its button is pressed.
    ButtonController* second = menu.Load("Result");
    EXPECT_EQ(ButtonManager::Instance(), manager);
    EXPECT_EQ(manager->ActiveButton(), nullptr);
    // The old press is ended and stepped through first, so the next one counts as a new press on
    // the second button.
    pointer.Release();
    menu.world.Step();
    pointer.Press(kInA);
    menu.world.Step();
    EXPECT_EQ(manager->ActiveButton(), second);
}

}  // namespace
