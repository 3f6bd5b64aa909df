/*
 * Drives a simulated pointer through presses, moves, releases and cancels, and reads the outcome
 * from the polled Input state. Touch support decides whether it acts as a finger or as mouse
 * button 0, so the touch tests switch it on before they create the simulator. Where phases are
 * read, one world step follows each action, which lets every phase be seen by itself.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/input/PointerSimulator.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::PointerSimulator;
using engine::TouchPhase;
using engine::Vector2;
using testing_support::TestWorld;

class InputPointerSimulatorTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    TestWorld world;
};

TEST_F(InputPointerSimulatorTest, TouchPathReportsPhasesAndDeltas) {
    Input::SetTouchSupported(true);
    PointerSimulator finger(3);
    finger.Press({100, 200});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    finger.MoveTo({100, 260});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 60));
    // The finger also moves the mouse position, so code that polls the mouse can follow a touch.
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 260));

    // Moving to the same spot gives Stationary: the phase depends on the change in position, not
    // on the call having been made.
    finger.MoveTo({100, 260});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    finger.Release();
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Release takes no position, so the Ended touch repeats the last one.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 260));
    EXPECT_FALSE(Input::GetMouseButton(0));

    finger.MoveTo({5, 5});  // a lifted finger reports nothing
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputPointerSimulatorTest, MousePathPressesButtonZeroAndHovers) {
    PointerSimulator mouse;
    // Unlike a lifted finger, a mouse that is not pressed still reports its moves.
    mouse.MoveTo({40, 50});
    world.Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 50));
    EXPECT_FALSE(Input::GetMouseButton(0));

    mouse.Press({60, 70});
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    mouse.MoveTo({80, 90});
    world.Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(80, 90));
    mouse.Release();
    world.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputPointerSimulatorTest, CancelReportsACancelledTouch) {
    Input::SetTouchSupported(true);
    PointerSimulator finger;
    finger.Press({1, 1});
    world.Step();
    finger.Cancel();
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputPointerSimulatorTest, MisuseThrows) {
    PointerSimulator p;
    // Release and Cancel need a pointer that is down, and Press needs one that is up; anything
    // else is a logic_error.
    EXPECT_THROW(p.Release(), std::logic_error);
    EXPECT_THROW(p.Cancel(), std::logic_error);
    p.Press({0, 0});
    EXPECT_THROW(p.Press({0, 0}), std::logic_error);
}

}  // namespace
