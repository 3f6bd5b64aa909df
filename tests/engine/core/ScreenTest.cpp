/*
 * Checks the defaults, clipping and argument checks of the static Screen state. The fixture resets
 * it before and after each test, so no size or safe area leaks into another test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Screen.h"

namespace {

using engine::DeviceOrientation;
using engine::Rect;
using engine::Screen;

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, DefaultsToAPortraitPhoneWithoutCutOuts) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 540, 960}));
    EXPECT_EQ(Screen::orientation(), DeviceOrientation::Unknown);
    // Being zero, Unknown is also what a value-initialised orientation holds.
    EXPECT_EQ(static_cast<int>(DeviceOrientation::Unknown), 0);
    EXPECT_EQ(Screen::dpi(), 0.0f);
}

TEST_F(ScreenTest, NewResolutionResetsTheSafeAreaWhichIsClippedToTheScreen) {
    Screen::SetResolution(100, 200);
    Screen::SetSafeArea({0, 10, 100, 180});
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 10, 100, 180}));
    Screen::SetSafeArea({-5, 190, 120, 50});
    // The request spans x from -5 to 115 and y from 190 to 240; within 100 x 200 that leaves 0 to
    // 100 and 190 to 200.
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 190, 100, 10}));
    Screen::SetResolution(200, 100);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 200, 100}));
}

TEST_F(ScreenTest, RejectsEmptyResolutions) {
    for (auto [w, h] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-1, -1}}) {
        EXPECT_THROW(Screen::SetResolution(w, h), std::invalid_argument) << w << "x" << h;
    }
    // A rejected call leaves the earlier resolution in place.
    EXPECT_EQ(Screen::width(), 540);
}

}  // namespace
