/*
 * Turns bursts of raw finger and mouse events into the state a game polls once per tick, and
 * checks what each tick shows. Events are pushed into the queue at any moment; Tick then feeds one
 * tick's share, steps the world and copies the touches out of Input. The feed has to come before
 * the step, so that the step runs with the new events. Input is static state shared between tests,
 * which is why the fixture resets it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventQueue.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::PointerEventQueue;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestWorld;

class PointerEventQueueTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }

    // Feeds one tick, runs it, and returns the touches the game saw in it.
    std::vector<Touch> Tick() {
        queue.FeedNextTick();
        world.Step();
        // Copied out by value, so a returned vector still holds this tick's touches after the next
        // step has changed Input.
        std::vector<Touch> touches;
        for (int i = 0; i < Input::touchCount(); ++i) touches.push_back(Input::GetTouch(i));
        return touches;
    }

    TestWorld world;
    PointerEventQueue queue;
};

TEST_F(PointerEventQueueTest, ATapBetweenTwoFeedsIsReportedDownThenUp) {
    queue.FingerDown(77, {100, 200});
    // The move and the lift are queued before the first feed, yet the first tick must still show
    // the finger going down; the queue holds the lift back for the second tick.
    queue.FingerMove(77, {104, 203});
    queue.FingerUp(77, {105, 205});

    std::vector<Touch> t = Tick();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].position, Vector2(100, 200));  // where it went down
    EXPECT_EQ(t[0].fingerId, 0);
    t = Tick();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    EXPECT_EQ(t[0].position, Vector2(105, 205));
    // The delta runs from the last reported position, not from the last event: (105, 205) - (100,
    // 200) = (5, 5).
    EXPECT_EQ(t[0].deltaPosition, Vector2(5, 5));
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(queue.fingerCount(), 0);
}

TEST_F(PointerEventQueueTest, ADragMovesStaysAndEnds) {
    queue.FingerDown(1, {10, 10});
    EXPECT_EQ(Tick()[0].phase, TouchPhase::Began);
    queue.FingerMove(1, {20, 15});
    queue.FingerMove(1, {30, 18});
    // Two moves in one feed merge into a single touch: the last position wins and the delta spans
    // both, (30, 18) - (10, 10) = (20, 8).
    std::vector<Touch> t = Tick();
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    EXPECT_EQ(t[0].position, Vector2(30, 18));
    EXPECT_EQ(t[0].deltaPosition, Vector2(20, 8));
    // Several ticks per drawn frame: the ones without news see a finger that stays.
    t = Tick();
    EXPECT_EQ(t[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(t[0].deltaPosition, Vector2(0, 0));
    queue.FingerUp(1, {30, 18});
    EXPECT_EQ(Tick()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(Tick().empty());
}

TEST_F(PointerEventQueueTest, FingersTakeTheLowestFreeIdAndCanBeCancelled) {
    queue.FingerDown(900, {1, 1});
    // Incoming ids may be any integer, even negative; the game sees small ones instead, here 900
    // as 0 and -3 as 1.
    queue.FingerDown(-3, {2, 2});
    std::vector<Touch> t = Tick();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].fingerId, 0);
    EXPECT_EQ(t[1].fingerId, 1);

    queue.FingerUp(900, {1, 1});
    // Delivers the lift of 900, so that id 0 is free by the time finger 5 comes down.
    Tick();
    queue.FingerDown(5, {3, 3});
    t = Tick();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].fingerId, 0);  // free again
    EXPECT_EQ(t[0].position, Vector2(3, 3));
    // The older finger keeps id 1 and comes second, so the touches here are ordered by id and not
    // by age.
    EXPECT_EQ(t[1].fingerId, 1);

    queue.CancelFingers();
    queue.FingerMove(5, {9, 9});  // lifted fingers no longer move
    t = Tick();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(t[0].position, Vector2(3, 3));
    EXPECT_EQ(t[1].phase, TouchPhase::Canceled);
    EXPECT_TRUE(Tick().empty());

    // More fingers than a phone reports are left out.
    for (int i = 0; i < static_cast<int>(Input::kMaxTouches) + 3; ++i) queue.FingerDown(i, {0, 0});
    // Different fingers need not wait for one another, so one tick reports all the presses that
    // fit.
    EXPECT_EQ(Tick().size(), Input::kMaxTouches);
}

TEST_F(PointerEventQueueTest, AClickBetweenTwoFeedsPressesInOneTickAndReleasesInTheNext) {
    queue.MouseMove({5, 5});
    queue.MouseButton(0, true, {50, 60});
    queue.MouseButton(0, false, {52, 61});
    queue.MouseButton(7, true, {1, 1});  // no such button
    queue.MouseMove({300, 400});

    // The first tick goes as far as the press; the release and the move after it wait for the
    // second one.
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 60));  // where it was pressed
    Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 400));
    Tick();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // A held button stays held across ticks without events.
    queue.MouseButton(1, true, {0, 0});
    Tick();
    Tick();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
}

}  // namespace
