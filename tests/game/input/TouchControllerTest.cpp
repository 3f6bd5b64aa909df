/*
 * Feeds presses, moves and releases to a touch controller frame by frame and checks its queries,
 * swipe direction, flick values and touch time. The parameterized tests run on both the mouse and
 * the touch path, while separate ones cover several fingers, cancelled touches and thresholds
 * loaded from a file. A gesture takes a press frame, optional held frames and a release frame:
 * swipes come from the held points, flicks from the release point. Results last through the
 * release frame and are cleared by the controller's next update, so a test has to read them before
 * it steps again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerSimulator.h"
#include "game/input/TouchController.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::PointerSimulator;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using game::TouchController;
using testing_support::TestWorld;
using Dir = TouchController::SwipeDirection;

// Selects the input source for the parameterized tests.
enum class Path { Mouse, Touch };

// The returned text becomes part of the test's name, so it has to be unique for each parameter and
// made of letters, digits or underscores.
std::string PathName(const ::testing::TestParamInfo<Path>& param) {
    return param.param == Path::Mouse ? "Mouse" : "Touch";
}
// Has to stay in the same namespace as Path, where GoogleTest looks it up to describe a failing
// parameter.
void PrintTo(Path path, std::ostream* out) {
    *out << (path == Path::Mouse ? "mouse path" : "touch path");
}

// What a component sees of the controller during its own update in the frame of a release.
class ReleaseProbe final : public engine::Behaviour {
public:
    struct Seen {
        Dir direction;
        Vector2 flickRange;
        float flickAngle;
    };
    // Empty until a release has been seen, and then holds the values of the latest one. It is not
    // reset between gestures.
    std::optional<Seen> seen;

protected:
    // Copies the values during the update itself, because reading them after the step would show
    // just the state at the end of the frame.
    void Update() override {
        const TouchController& touch = *TouchController::Instance();
        if (touch.IsTouchUp()) {
            seen = Seen{touch.GetSwipeDirection(), touch.GetFlickRange(), touch.GetFlickAngle()};
        }
    }
};

// One controller in a scene, on the path under test, driven a frame at a time through Input.
class TouchControllerTest : public ::testing::TestWithParam<Path> {
protected:
    // The path is chosen before the controller exists. The three objects are created in the order
    // probe, controller, probe, and the tests rely on updates running in that order, so one probe
    // reads before the controller's update and the other after it.
    TouchControllerTest() {
        Input::SetTouchSupported(GetParam() == Path::Touch);
        world.LoadScene("Touch", [this] {
            auto& runtime = world.runtime();
            before = &runtime.CreateGameObject("Before").AddComponent<ReleaseProbe>();
            touch = &runtime.CreateGameObject("Touch").AddComponent<TouchController>();
            after = &runtime.CreateGameObject("After").AddComponent<ReleaseProbe>();
        });
        // One frame without input lets the controller update once before a test sends its first
        // press.
        world.Step();
    }

    // Compares with exact zeros, because a cleared value is reset and not the result of rounding
    // arithmetic.
    void ExpectCleared() const {
        EXPECT_EQ(touch->GetTouchTime(), 0.0f);
        EXPECT_EQ(touch->GetFlickAngle(), 0.0f);
        EXPECT_EQ(touch->GetFlickRange(), Vector2(0.0f));
        EXPECT_EQ(touch->GetSwipeDirection(), Dir::None);
        EXPECT_EQ(touch->GetSwipeRange(), Vector2(0.0f));
    }

    // Moves to the point and lifts there in the same frame: no held frame at that point.
    void ReleaseAt(Vector2 position, float frameTime = TestWorld::kFrame) {
        finger.MoveTo(position);
        finger.Release();
        world.Step(1, frameTime);
    }

    TestWorld world;
    ReleaseProbe* before = nullptr;
    TouchController* touch = nullptr;
    ReleaseProbe* after = nullptr;
    PointerSimulator finger;
};

const Vector2 kStart{200.0f, 300.0f};

// Touch time grows only in held frames: the press leaves it at 0, three held frames make it 3
// frames, and one more at half time scale makes it 3.5. The release keeps that value for its own
// frame, and the next update clears it.
TEST_P(TouchControllerTest, QueriesFollowPressHoldAndRelease) {
    EXPECT_FALSE(touch->IsTouchDown());
    EXPECT_FALSE(touch->IsTouching());
    EXPECT_FALSE(touch->IsTouchUp());
    ExpectCleared();

    finger.Press(kStart);
    world.Step();
    EXPECT_TRUE(touch->IsTouchDown());
    EXPECT_FALSE(touch->IsTouching()) << "the press frame is no hold";
    EXPECT_FALSE(touch->IsTouchUp());
    EXPECT_EQ(touch->GetTouchTime(), 0.0f);

    world.Step(3);  // held still
    EXPECT_FALSE(touch->IsTouchDown());
    EXPECT_TRUE(touch->IsTouching());
    EXPECT_FLOAT_EQ(touch->GetTouchTime(), 3 * TestWorld::kFrame);

    // Touch time is scaled frame time.
    engine::Time::SetTimeScale(0.5f);
    world.Step();
    EXPECT_FLOAT_EQ(touch->GetTouchTime(), 3.5f * TestWorld::kFrame);
    // The scale is set through a static call and would otherwise also apply to the frames that
    // follow.
    engine::Time::SetTimeScale(1.0f);

    finger.Release();
    world.Step();
    EXPECT_TRUE(touch->IsTouchUp());
    EXPECT_FALSE(touch->IsTouching());
    EXPECT_FLOAT_EQ(touch->GetTouchTime(), 3.5f * TestWorld::kFrame) << "the release frame adds nothing";

    // Asking again in the same frame changes nothing.
    EXPECT_TRUE(touch->IsTouchUp());
    world.Step();
    EXPECT_FALSE(touch->IsTouchUp());
    ExpectCleared();
}

// A swipe needs at least 50 pixels on one axis. The larger axis gives the direction and a tie goes
// to the vertical, so 60 by 59 is Right but 60 by 60 is Up. Once found, the direction stays even
// if the finger returns to its start.
TEST_P(TouchControllerTest, ClassifiesSwipesAndFlicks) {
    struct Case {
        const char* name;
        std::vector<Vector2> held;  // offsets from the start, one held frame each
        Vector2 release;            // offset of the release point
        Dir heldDirection;          // after the last held frame
        Dir releaseDirection;
        Vector2 flickRange;
        // Degrees clockwise from straight up: right is 90, down 180, left 270. For 10 right and 80
        // down this gives 180 - 7.125 = 172.875. The ranges are absolute values, so only the angle
        // tells left from right.
        float flickAngle;
        // Can be replaced where float precision matters. An offset of -1e-6 added to x 200 would
        // be rounded away, so the case just left of vertical starts at x 0.
        Vector2 start = kStart;
    };
    // In the last case the raw angle is a tiny negative number. Adding 360 to it in float rounds
    // to exactly 360, which has to be reported as 0.
    const Case cases[] = {
        {"40 up stays a tap, ends a flick", {{0, 20}, {0, 40}}, {0, 40}, Dir::None, Dir::None, {0, 40}, 0.0f},
        {"60 right 59 up", {{60, 59}}, {60, 59}, Dir::Right, Dir::Right, {60, 59}, 45.4815f},
        {"60 right 60 up ties to the vertical", {{60, 60}}, {60, 60}, Dir::Up, Dir::Up, {60, 60}, 45.0f},
        {"exactly 50 on one axis is a swipe", {{-50, 0}}, {-50, 0}, Dir::Left, Dir::Left, {50, 0}, 270.0f},
        {"49.9 on both axes is not",
         {{49.9f, -49.9f}},
         {49.9f, -49.9f},
         Dir::None,
         Dir::None,
         {49.9f, 49.9f},
         135.0f},
        {"down", {{10, -80}}, {10, -80}, Dir::Down, Dir::Down, {10, 80}, 172.875f},
        {"released 70 left 10 up", {}, {-70, 10}, Dir::None, Dir::None, {70, 10}, 278.1301f},
        // The flick uses the release point, the swipe only the held ones.
        {"last quick move counts for the flick only",
         {{0, 10}},
         {0, -90},
         Dir::None,
         Dir::None,
         {0, 90},
         180.0f},
        {"up and back keeps the direction", {{0, 60}, {0, 0}}, {0, 0}, Dir::Up, Dir::Up, {0, 0}, 0.0f},
        {"below the flick range on both axes", {{29, -29}}, {29, -29}, Dir::None, Dir::None, {0, 0}, 0.0f},
        {"a hair left of straight up reads 0, not 360",
         {},
         {-1e-6f, 100},
         Dir::None,
         Dir::None,
         {1e-6f, 100},
         0.0f,
         {0, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finger.Press(c.start);
        world.Step();
        for (const Vector2& offset : c.held) {
            finger.MoveTo(c.start + offset);
            world.Step();
        }
        EXPECT_EQ(touch->GetSwipeDirection(), c.heldDirection);
        if (!c.held.empty()) {
            // Adding an offset to the start and subtracting it again rounds in float, for example
            // with 49.9, so the comparison allows a small error.
            EXPECT_NEAR(touch->GetSwipeRange().x, std::abs(c.held.back().x), 1e-4f);
            EXPECT_NEAR(touch->GetSwipeRange().y, std::abs(c.held.back().y), 1e-4f);
        }

        ReleaseAt(c.start + c.release);
        ASSERT_TRUE(touch->IsTouchUp());
        EXPECT_EQ(touch->GetSwipeDirection(), c.releaseDirection);
        EXPECT_NEAR(touch->GetFlickRange().x, c.flickRange.x, 1e-4f);
        EXPECT_NEAR(touch->GetFlickRange().y, c.flickRange.y, 1e-4f);
        EXPECT_NEAR(touch->GetFlickAngle(), c.flickAngle, 1e-3f);
        EXPECT_LT(touch->GetFlickAngle(), 360.0f);
        // Lets the controller clear its results before the next case presses.
        world.Step();
    }
}

// The limit applies to scaled time and includes its end: 0.3 s flicks and 0.31 s does not, while
// 0.32 s at half scale counts as 0.16 s and does.
TEST_P(TouchControllerTest, OnlyAShortTouchCanBeAFlick) {
    struct Case {
        float holdFrame;  // one held frame of this length
        float timeScale;
        bool isFlick;
    };
    const Case cases[] = {
        {0.3f, 1.0f, true},    // exactly the flick time still counts
        {0.31f, 1.0f, false},  // longer never flicks, however fast the release
        {0.32f, 0.5f, true},   // held time is scaled time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdFrame);
        engine::Time::SetTimeScale(c.timeScale);
        finger.Press(kStart);
        world.Step();
        // The whole touch time comes from this single frame, since neither the press frame nor the
        // release frame adds any.
        world.Step(1, c.holdFrame);
        ReleaseAt(kStart + Vector2(0, 200));
        EXPECT_FLOAT_EQ(touch->GetTouchTime(), c.holdFrame * c.timeScale);
        EXPECT_EQ(touch->GetFlickRange(), c.isFlick ? Vector2(0, 200) : Vector2(0.0f));
        EXPECT_EQ(touch->GetSwipeDirection(), Dir::None) << "the fast part was never held";
        world.Step();
    }
}

// The finger is held at 80 pixels up and released at 120, so the swipe range stays 80 while the
// flick range is 120. This keeps the two measurements apart in the checks below.
TEST_P(TouchControllerTest, ResultsLastTheReleaseFrameAndAreClearedByTheNextUpdate) {
    finger.Press(kStart);
    world.Step();
    finger.MoveTo(kStart + Vector2(0, 80));
    world.Step();
    ReleaseAt(kStart + Vector2(0, 120));

    // Either side of the controller reads the same direction; the flick only after it.
    ASSERT_TRUE(before->seen && after->seen);
    EXPECT_EQ(before->seen->direction, Dir::Up);
    EXPECT_EQ(after->seen->direction, Dir::Up);
    // The flick is worked out in the controller's update for the release frame, so a component
    // updated earlier still reads zero.
    EXPECT_EQ(before->seen->flickRange, Vector2(0.0f));
    EXPECT_EQ(after->seen->flickRange, Vector2(0, 120));
    EXPECT_FLOAT_EQ(after->seen->flickAngle, 0.0f);
    EXPECT_EQ(touch->GetSwipeRange(), Vector2(0, 80));

    world.Step();
    ExpectCleared();

    // A press right after a release: cleared and started in one update.
    finger.Press(kStart);
    world.Step();
    finger.MoveTo(kStart + Vector2(90, 0));
    world.Step();
    ReleaseAt(kStart + Vector2(90, 0));
    // The new press lands 5 pixels off the old start on both axes. The later point is then exactly
    // 100 below it, while measuring from the old start would give 5 across and 95 down.
    finger.Press(kStart + Vector2(5, 5));
    world.Step();
    EXPECT_TRUE(touch->IsTouchDown());
    ExpectCleared();
    finger.MoveTo(kStart + Vector2(5, -95));
    world.Step();
    EXPECT_EQ(touch->GetSwipeDirection(), Dir::Down) << "measured from the new start";
    EXPECT_EQ(touch->GetSwipeRange(), Vector2(0, 100));
}

INSTANTIATE_TEST_SUITE_P(BothPaths, TouchControllerTest, ::testing::Values(Path::Mouse, Path::Touch),
                         PathName);

// The touch path alone: several fingers and cancelled touches.
class TouchPathTest : public ::testing::Test {
protected:
    // Uses the touch list directly, because these tests need to give ids and phases to several
    // fingers.
    TouchPathTest() {
        Input::SetTouchSupported(true);
        world.LoadScene("Touch", [this] {
            touch = &world.runtime().CreateGameObject("Touch").AddComponent<TouchController>();
        });
        world.Step();
    }

    // Sets the fingers for one frame and runs it, so the controller can be queried as soon as this
    // returns.
    void Feed(std::vector<Touch> touches) {
        Input::SetTouches(touches);
        world.Step();
    }

    TestWorld world;
    TouchController* touch = nullptr;
};

// Finger 1 moves 300 pixels, far past the swipe distance, while finger 0 rests. The direction must
// stay None, and only the lift of finger 0 ends the gesture.
TEST_F(TouchPathTest, OnlyTheFirstTouchIsFollowed) {
    const Vector2 second{400, 600};
    Feed({{0, kStart, {}, TouchPhase::Began}});
    // A second finger going down and sweeping across neither restarts nor moves the gesture.
    Feed({{0, kStart, {}, TouchPhase::Stationary}, {1, second, {}, TouchPhase::Began}});
    EXPECT_FALSE(touch->IsTouchDown());
    EXPECT_TRUE(touch->IsTouching());
    Feed({{0, kStart, {}, TouchPhase::Stationary},
          {1, second + Vector2(0, 300), {0, 300}, TouchPhase::Moved}});
    EXPECT_EQ(touch->GetSwipeDirection(), Dir::None);
    EXPECT_EQ(touch->GetSwipeRange(), Vector2(0.0f));

    // The first finger lifting ends the gesture while the other stays down.
    Feed({{0, kStart, {}, TouchPhase::Ended}, {1, second, {}, TouchPhase::Stationary}});
    EXPECT_TRUE(touch->IsTouchUp());
    EXPECT_TRUE(touch->IsTouch());
}

// A cancel ends the gesture like a lift: the 60 pixel move still gives a swipe to the right and a
// flick.
TEST_F(TouchPathTest, CancelledTouchCountsAsUpAndMouseIsIgnored) {
    PointerSimulator finger;
    finger.Press(kStart);
    world.Step();
    finger.MoveTo(kStart + Vector2(60, 0));
    world.Step();
    EXPECT_TRUE(touch->IsTouch());
    finger.Cancel();
    world.Step();
    EXPECT_TRUE(touch->IsTouchUp());
    EXPECT_EQ(touch->GetSwipeDirection(), Dir::Right);
    EXPECT_EQ(touch->GetFlickRange(), Vector2(60, 0));
    world.Step();
    EXPECT_FALSE(touch->IsTouch());

    // A held mouse button must not start a gesture while touch is supported.
    Input::SetMouse(kStart, true);
    world.Step();
    EXPECT_FALSE(touch->IsTouchDown());
    EXPECT_FALSE(touch->IsTouching());
}

// The counterpart on the mouse path: IsTouch() reports touches there too, but a gesture can be
// started only by the mouse.
TEST(TouchMousePathTest, IsTouchLooksOnlyAtTouchesAndTouchesDriveNothing) {
    TestWorld world;
    TouchController* touch = nullptr;
    world.LoadScene(
        "Touch", [&] { touch = &world.runtime().CreateGameObject("Touch").AddComponent<TouchController>(); });
    PointerSimulator mouse;
    mouse.Press(kStart);
    world.Step();
    EXPECT_TRUE(touch->IsTouchDown());
    EXPECT_FALSE(touch->IsTouch()) << "a held mouse is no touch";

    // Ends the mouse press first, so the touch is the only input in the last frame.
    mouse.Release();
    world.Step();
    const Touch finger{0, kStart, {}, TouchPhase::Began};
    Input::SetTouches({&finger, 1});
    world.Step();
    EXPECT_TRUE(touch->IsTouch());
    EXPECT_FALSE(touch->IsTouchDown()) << "the mouse path ignores touches";
}

TEST(TouchParamTest, ControllerUsesTheLoadedThresholds) {
    TestWorld world;
    content::RegisterContent();  // the sound and effect tables name registered clips and templates
    // Copies the other tables too, so the loader gets a full directory in which just the touch
    // settings differ.
    for (const auto& entry :
         std::filesystem::directory_iterator(content::ParameterAssets::DefaultDirectory())) {
        if (entry.path().extension() == ".json")
            std::filesystem::copy_file(entry.path(), world.dataDir() / entry.path().filename());
    }
    // Written after the copy: opening the stream replaces the copied file, whereas copy_file would
    // throw if its target already existed. The temporary stream closes at the end of this
    // statement, before the tables are read.
    std::ofstream(world.dataDir() / content::ParameterAssets::kTouchParamFile)
        << R"({"m_FlickMaxTime": 0.5, "m_FlickMinRange": [80, 80], "m_SwipeMinRange": [100, 100]})";
    const content::ParameterAssets assets(world.dataDir());
    const game::TouchParam& param = assets.touchParam();
    EXPECT_EQ(param.FlickMaxTime(), 0.5f);
    EXPECT_EQ(param.FlickMinRange(), Vector2(80, 80));
    EXPECT_EQ(param.SwipeMinRange(), Vector2(100, 100));

    TouchController* touch = nullptr;
    world.LoadScene("Touch", [&] {
        touch = &world.runtime().CreateGameObject("Touch").AddComponent<TouchController>();
        // The controller keeps a pointer into assets, so assets must live as long as the
        // controller is stepped. Setting it in the builder puts it in place before the first
        // update.
        touch->m_TouchParam = &param;
    });
    PointerSimulator mouse;
    mouse.Press(kStart);
    world.Step();
    mouse.MoveTo(kStart + Vector2(0, 70));
    // Combines both limits: 70 pixels would pass the usual 50, and 0.3 s uses up the usual flick
    // time. The next held frame takes the touch time past 0.3 s, still under the loaded 0.5 s.
    world.Step(1, 0.3f);
    EXPECT_EQ(touch->GetSwipeDirection(), Dir::None) << "70 px is short of a 100 px swipe";
    mouse.MoveTo(kStart + Vector2(0, 100));
    world.Step();
    EXPECT_EQ(touch->GetSwipeDirection(), Dir::Up);
    mouse.Release();
    world.Step();
    EXPECT_GT(touch->GetTouchTime(), 0.3f);
    EXPECT_EQ(touch->GetFlickRange(), Vector2(0, 100)) << "past the default flick time, within 0.5 s";
}

}  // namespace
