/*
 * Feeds mouse and touch states to Input, steps a test world and checks what is read back, both
 * from the test and from components in their Update. Fed values wait until the next tick begins
 * and then stay fixed for that whole tick. Without new input, button edges vanish after one tick
 * and touches settle or disappear, while held buttons and the mouse position remain. Input is
 * reached through static calls, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestWorld;

// The defaulted comparison lets a test compare a whole recorded history with the expected one at
// once.
struct MouseFrame {
    bool down = false;
    bool held = false;
    bool up = false;
    friend bool operator==(const MouseFrame&, const MouseFrame&) = default;
};

// What a component sees of the mouse in its Update.
class MouseProbe : public engine::Behaviour {
public:
    std::vector<MouseFrame> frames;

protected:
    void Update() override {
        frames.push_back(
            {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)});
    }
};

// Presses the mouse from its own Update, as a bot living in the scene would.
class MouseFeeder : public engine::Behaviour {
public:
    int pressOnFrame = 0;

protected:
    void Update() override {
        // The counter goes up before the comparison, so frames are numbered from 1 and the default
        // of 0 never presses.
        if (++m_Frame == pressOnFrame) Input::SetMouse({10, 10}, true);
    }

private:
    int m_Frame = 0;
};

class InputTest : public ::testing::Test {
protected:
    // The world member is built before SetUp and destroyed after TearDown, so both resets run
    // while it exists.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    TestWorld world;
};

TEST_F(InputTest, MouseEdgesLastOneTickWhileHeldPersistsUnfed) {
    auto& probe = world.runtime().CreateGameObject("probe").AddComponent<MouseProbe>();
    Input::SetMouse({5, 6}, true);
    // The press is fed once for three ticks: the down edge shows in the first tick alone, the held
    // state in all three.
    world.Step(3);
    Input::SetMouse({5, 6}, false);
    world.Step(2);
    EXPECT_EQ(probe.frames, (std::vector<MouseFrame>{{true, true, false},
                                                     {false, true, false},
                                                     {false, true, false},
                                                     {false, false, true},
                                                     {false, false, false}}));
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 6));
}

TEST_F(InputTest, SeveralFeedsBeforeOneTickCombineAndKeepTheEdge) {
    Input::SetMouseButton(0, true);
    Input::SetMousePosition({1, 2});
    // The button is already down in the pending state by now. The edge is still reported because
    // it was up in the tick before, and the later position replaces (1, 2).
    Input::SetMouse({3, 4}, true);
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(3, 4));
}

TEST_F(InputTest, FeedingDuringATickTakesEffectInTheNextTickOnly) {
    // Created before the probe so that its Update runs first. A press applied at once would
    // already show in the probe's second entry instead of its third.
    world.runtime().CreateGameObject("feeder").AddComponent<MouseFeeder>().pressOnFrame = 2;
    auto& probe = world.runtime().CreateGameObject("probe").AddComponent<MouseProbe>();
    world.Step(4);
    // Fed in frame 2 by a component updated before the probe: frame 2 stays released for all.
    EXPECT_EQ(probe.frames,
              (std::vector<MouseFrame>{
                  {false, false, false}, {false, false, false}, {true, true, false}, {false, true, false}}));
}

TEST_F(InputTest, TouchesAgeLikeADeviceWhenNotFed) {
    const Touch began{7, {10, 20}, {0, 0}, TouchPhase::Began};
    Input::SetTouches({&began, 1});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    // Nothing is fed, so the finger counts as resting: the phase turns Stationary while id and
    // position are kept.
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    const Touch held = Input::GetTouch(0);
    EXPECT_EQ(held.phase, TouchPhase::Stationary);
    EXPECT_EQ(held.fingerId, 7);
    EXPECT_EQ(held.position, Vector2(10, 20));

    const Touch moved{7, {10, 50}, {0, 30}, TouchPhase::Moved};
    Input::SetTouches({&moved, 1});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 30));
    // The movement belongs to the tick it was fed for, so the delta falls back to zero as well.
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    const Touch ended{7, {10, 50}, {0, 0}, TouchPhase::Ended};
    Input::SetTouches({&ended, 1});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch is reported for one tick and then removed without another feed.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchListIsVerbatimCappedAndTheFirstTouchDrivesTheMousePosition) {
    std::vector<Touch> touches;
    for (int i = 0; i < 12; ++i) {
        // Touch 1 starts as Moved with no Began before it, to show that phases are passed on as
        // fed and not corrected.
        touches.push_back({i, {float(100 + i), 200}, {0, 0}, i == 1 ? TouchPhase::Moved : TouchPhase::Began});
    }
    Input::SetTouches(touches);
    world.Step();
    // Twelve are fed and ten kept, in order: index 9 holds finger 9, and index 10 is out of range.
    ASSERT_EQ(Input::touchCount(), static_cast<int>(Input::kMaxTouches));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(9).fingerId, 9);
    // Touch 0 was fed at (100 + 0, 200).
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 200));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "touches do not press the mouse";
    EXPECT_THROW((void)Input::GetTouch(10), std::out_of_range);
    EXPECT_THROW((void)Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, UnknownMouseButtonsReadAsReleasedAndCannotBeFed) {
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButtonDown(3));
    // Reading an unknown button is harmless and gives false, but feeding one throws.
    EXPECT_THROW(Input::SetMouseButton(3, true), std::out_of_range);
}

TEST_F(InputTest, ResetClearsStateAndSelectsTheMousePath) {
    Input::SetTouchSupported(true);
    Input::SetMouse({1, 1}, true);
    world.Step();
    Input::Reset();
    // Checked without another step, since Reset acts at once and does not wait for a tick.
    EXPECT_FALSE(Input::touchSupported());
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(0, 0));
}

}  // namespace
