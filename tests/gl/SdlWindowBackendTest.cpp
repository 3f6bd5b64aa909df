/*
 * Drives the program's shared SDL window with synthetic events and real size changes, then checks
 * what reaches Input, Screen and the window's callbacks. The fixture borrows that window and
 * builds a new TestWorld for each test, while the window itself lives on from one test to the
 * next. Tests queue events with the Push helpers and run a tick through Pump, or wait out a resize
 * with Settle. The inset and notch arithmetic is tested through static functions, so those tests
 * run without a display.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "GlTestWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "support/TestWorld.h"

namespace {

using engine::Input;
using engine::Screen;
using engine::Vector2;
using testing_support::TestWorld;

class SdlWindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = gl_testing::Window();
        if (window == nullptr) GTEST_SKIP() << "no display";
        SDL_PumpEvents();
        // Pumping first moves waiting system events into SDL's queue, so the flush drops them too
        // and an earlier test's leftovers cannot reach this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        world = std::make_unique<TestWorld>();
    }
    void TearDown() override {
        // gtest runs TearDown even when SetUp skipped, so the window can be null here.
        if (window == nullptr) return;
        // Test callbacks capture locals that are gone by now; they must be cleared before Settle
        // pumps events again.
        window->SetVisibilityCallback(nullptr);
        window->SetSafeAreaSource(nullptr);
        SDL_SetWindowSize(window->sdlWindow(), Screen::kDefaultWidth, Screen::kDefaultHeight);
        Settle();
    }

    // Lets SDL deliver what the X server has to say, then runs one tick with it.
    bool Pump() {
        // The order matters: events are collected, handed to Input, and only then does the tick
        // run that tests read afterwards.
        const bool open = window->PumpEvents();
        window->FeedInput();
        world->Step();
        return open;
    }
    void Settle() {
        // A resize comes back from the window system with a delay, so this pumps for at least 100
        // ms (20 rounds of 5 ms). It feeds no input and steps no world.
        for (int i = 0; i < 20; ++i) {
            SDL_Delay(5);
            window->PumpEvents();
        }
    }

    void PushMouseButton(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->sdlWindow());
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void PushFinger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // Both ids are the same on every call, so a down and a later up belong to one finger. The
        // position is a fraction of the window, with y counted from the top.
        e.tfinger.touchId = 5;
        e.tfinger.fingerId = 9;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    engine::SdlWindowBackend* window = nullptr;
    std::unique_ptr<TestWorld> world;
};

TEST_F(SdlWindowBackendTest, MouseClicksArriveInPixelsFromTheBottomLeftAndTouchCopiesAreDropped) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 20);
    PushMouseButton(SDL_MOUSEBUTTONUP, 0, 10, 20);
    ASSERT_TRUE(Pump());
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The position is the pixel's centre, with y flipped: (10, 20) from the top becomes (10.5,
    // 939.5) from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector2(10.5f, 960.0f - 20.5f));
    // Press and release were queued together, yet the release shows only on this second tick, so a
    // quick click is seen as both.
    Pump();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // SDL's mouse copy of a touch: the finger events already tell it.
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 100, 100);
    Pump();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlWindowBackendTest, FingersBecomeTouchesAndSwitchToTheTouchPath) {
    // Starts from false, so the true below can only come from the finger event.
    Input::SetTouchSupported(false);
    PushFinger(SDL_FINGERDOWN, 0.25f, 0.75f);
    Pump();
    EXPECT_TRUE(Input::touchSupported());
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    // 0.25 of 540 is 135; 0.75 from the top leaves 0.25 of 960, which is 240.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(135.0f, 240.0f));
    PushFinger(SDL_FINGERUP, 0.5f, 0.5f);
    Pump();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270.0f, 480.0f));
}

TEST_F(SdlWindowBackendTest, HidingOrLosingFocusHidesTheGameOnceAndShowingBringsItBack) {
    std::vector<bool> heard;
    window->SetVisibilityCallback([&](bool shown) { heard.push_back(shown); });
    const Uint8 events[] = {SDL_WINDOWEVENT_FOCUS_LOST,   SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                            SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_HIDDEN,    SDL_WINDOWEVENT_SHOWN};
    for (const Uint8 e : events) PushWindowEvent(e);
    Pump();
    // Restored but still unfocused stays hidden; each change is heard once.
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(window->isGameShown());
}

TEST_F(SdlWindowBackendTest, TheScreenFollowsTheWindowSizeAndOrientation) {
    EXPECT_EQ(Screen::orientation(), engine::DeviceOrientation::Unknown);  // the test world reset it
    SDL_SetWindowSize(window->sdlWindow(), 640, 360);
    Settle();
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    EXPECT_EQ(Screen::orientation(), engine::DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::safeArea(), (engine::Rect{0, 0, 640, 360}));
    SDL_SetWindowSize(window->sdlWindow(), 360, 640);
    Settle();
    EXPECT_EQ(Screen::orientation(), engine::DeviceOrientation::Portrait);
}

// A browser reports its cut-outs as CSS insets, which change as the phone turns: the source is
// asked at once and again at each new size.
TEST_F(SdlWindowBackendTest, TheSafeAreaStaysClearOfTheInsetsTheSourceReports) {
    int asked = 0;
    window->SetSafeAreaSource([&] {
        ++asked;
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window->sdlWindow(), &width, &height);
        return height > width ? engine::SdlWindowBackend::SafeAreaInsets{.top = 40, .bottom = 20}
                              : engine::SdlWindowBackend::SafeAreaInsets{.right = 30, .left = 30};
    });
    EXPECT_EQ(asked, 1);
    // The bottom inset lifts the origin to y = 20, and both insets together take 60 off the
    // height, leaving 900.
    EXPECT_EQ(Screen::safeArea(), (engine::Rect{0, 20, 540, 960 - 60}));
    SDL_SetWindowSize(window->sdlWindow(), 640, 360);
    Settle();
    // A lower bound, because the number of size events for one resize is not fixed.
    EXPECT_GE(asked, 2);
    EXPECT_EQ(Screen::safeArea(), (engine::Rect{30, 0, 640 - 60, 360}));
    // Clearing the source restores the full area at once, with no pump in between.
    window->SetSafeAreaSource(nullptr);
    EXPECT_EQ(Screen::safeArea(), (engine::Rect{0, 0, 640, 360}));
}

// Points become pixels at the display's density, rounded to whole pixels, and no inset reaches
// past the middle.
TEST(SdlWindowBackendInsetTest, InsetsInPointsAreWholePixelsWithinTheScreen) {
    using Insets = engine::SdlWindowBackend::SafeAreaInsets;
    // Two pixels per point: 23.6 becomes 47.2 and rounds to 47, and 17 becomes 34, leaving a
    // height of 1839.
    EXPECT_EQ(
        engine::SdlWindowBackend::InsetSafeArea(1080, 1920, 540, 960, Insets{.top = 23.6f, .bottom = 17}),
        (engine::Rect{0, 34, 1080, 1920 - 47 - 34}));
    EXPECT_EQ(engine::SdlWindowBackend::InsetSafeArea(960, 540, 960, 540, Insets{.right = 44, .left = 44}),
              (engine::Rect{44, 0, 960 - 88, 540}));
    // The top inset of 500 is capped at half the height, 100, and the negative left inset counts
    // as 0.
    EXPECT_EQ(engine::SdlWindowBackend::InsetSafeArea(100, 200, 100, 200, Insets{.top = 500, .left = -5}),
              (engine::Rect{0, 0, 100, 100}));
}

TEST_F(SdlWindowBackendTest, ClosingTheWindowEndsTheRun) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Pump());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(Pump());
    // The end is reported only by the pump that meets the event; the shared window keeps working
    // for later tests.
    EXPECT_TRUE(Pump());
}

TEST(SdlWindowBackendNotchTest, TheNotchAndHomeBarStayOutOfTheSafeArea) {
    // In portrait 84 goes at the bottom and 108 at the top; in landscape 108 goes on both sides
    // and 25 at the bottom.
    EXPECT_EQ(engine::SdlWindowBackend::NotchSafeArea(1000, 2000),
              (engine::Rect{0, 84, 1000, 2000 - 108 - 84}));
    EXPECT_EQ(engine::SdlWindowBackend::NotchSafeArea(2000, 1000), (engine::Rect{108, 25, 2000 - 216, 975}));
}

// F5 saves a replay and the tuning panel takes others; F11 stays the window's own, and a key
// held down (repeating) counts once.
TEST_F(SdlWindowBackendTest, FunctionKeysReachTheirCallbackByNumberOnce) {
    std::vector<int> heard;
    window->SetFunctionKeyCallback([&](int number) { heard.push_back(number); });
    const auto pushKey = [&](SDL_Keycode key, Uint8 repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window->sdlWindow());
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    };
    pushKey(SDLK_F5, 0);
    pushKey(SDLK_F5, 1);
    pushKey(SDLK_F1, 0);
    pushKey(SDLK_F12, 0);
    pushKey(SDLK_a, 0);
    Pump();
    EXPECT_EQ(heard, (std::vector<int>{5, 1, 12}));
    // TearDown does not clear this callback, and it refers to the local list, so it must be
    // removed here.
    window->SetFunctionKeyCallback(nullptr);
}

}  // namespace
