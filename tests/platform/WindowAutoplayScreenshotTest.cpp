#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/Screenshot.h"
#include "platform/WindowRun.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::IsOnPath;
using testing_support::Screenshot;
using testing_support::WindowRun;

// Mean RGB of the top, middle and bottom thirds of a screenshot.
using Bands = std::array<std::array<double, 3>, 3>;

struct Shot {
    Bands bands{};
    std::size_t colours = 0;
};

Shot Load(const fs::path& png) {
    const Screenshot screenshot(png);
    Shot shot;
    if (!screenshot.loaded()) {
        ADD_FAILURE() << "no readable PNG at " << png;
        return shot;
    }
    const int width = screenshot.width();
    const int height = screenshot.height();
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    std::array<double, 3> count{};
    for (int y = 0; y < height; ++y) {
        const int band = y * 3 / height;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = screenshot.pixel(x, y);
            for (int c = 0; c < 3; ++c) shot.bands[band][c] += p[c];
            count[band] += 1.0;
        }
    }
    for (int b = 0; b < 3; ++b) {
        for (int c = 0; c < 3; ++c) shot.bands[b][c] /= count[b];
    }
    shot.colours = screenshot.DistinctColours(0, height);
    return shot;
}

// The largest difference of one channel's mean in one band, in 0..255.
double LargestBandDifference(const Shot& a, const Shot& b) {
    double largest = 0.0;
    for (int band = 0; band < 3; ++band) {
        for (int c = 0; c < 3; ++c)
            largest = std::max(largest, std::abs(a.bands[band][c] - b.bands[band][c]));
    }
    return largest;
}

// The bot plays the seeded first match in the real window: the ticks below land, for seed 1, in
// the battle's first throw, on the result screen, and back on the setting screen after it. Ticks
// are fixed steps, so the moments do not depend on how fast the machine draws.
TEST(WindowAutoplayScreenshotTest, TheBotPlaysAMatchThroughTheWindowsScreens) {
    if (!IsOnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const WindowRun run("flipduel-autoplay-", WindowRun::FirstDisplay(3000) + 1);
    const fs::path& dir = run.folder();
    const struct {
        const char* name;
        int frame;
    } moments[] = {{"battle", 400}, {"result", 2175}, {"setting", 2275}};
    std::string shots;
    for (const auto& m : moments) {
        shots += " --screenshot-at " + std::to_string(m.frame) + ":" +
                 WindowRun::Quoted(dir / (std::string(m.name) + ".png"));
    }
    const WindowRun::Outcome outcome = run.Run("--autoplay=perfect --seed 1 --frames 2280" + shots +
                                               " --data-dir " + WindowRun::Quoted(dir));
    const std::string& output = outcome.output;
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << output;
    EXPECT_EQ(output.find("OpenGL error"), std::string::npos) << output;

    const Shot battle = Load(dir / "battle.png");
    const Shot result = Load(dir / "result.png");
    const Shot setting = Load(dir / "setting.png");
    // Each is a drawn scene, not a cleared or single-colour frame.
    for (const Shot* shot : {&battle, &result, &setting}) EXPECT_GT(shot->colours, 64u);
    // The three screens look different where their layouts differ.
    constexpr double kDifferent = 20.0;
    EXPECT_GT(LargestBandDifference(battle, result), kDifferent) << "the result overlay does not show";
    EXPECT_GT(LargestBandDifference(battle, setting), kDifferent) << "the battle is still shown";
    EXPECT_GT(LargestBandDifference(result, setting), kDifferent) << "the result screen did not close";
    // The battle shows the room and the table in colour, not the setting screen's dark blue.
    EXPECT_GT(battle.bands[1][0], setting.bands[1][0] + kDifferent) << "no table in the middle of the battle";
    if (!HasFailure()) fs::remove_all(dir);
}

// A timed screenshot past the run's end is an error rather than a silently missing file.
TEST(WindowAutoplayScreenshotTest, AScreenshotThatTheRunNeverReachesFails) {
    if (!IsOnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const WindowRun run("flipduel-late-shot-", WindowRun::FirstDisplay(3000));
    const fs::path& dir = run.folder();
    const WindowRun::Outcome outcome =
        run.Run("--frames 5 --screenshot-at 3:" + WindowRun::Quoted(dir / "early.png") +
                " --screenshot-at 50:" + WindowRun::Quoted(dir / "late.png") + " --data-dir " +
                WindowRun::Quoted(dir));
    const std::string& output = outcome.output;
    ASSERT_TRUE(outcome.exited) << output;
    EXPECT_EQ(outcome.exitCode, 1) << output;
    EXPECT_TRUE(fs::exists(dir / "early.png")) << output;
    EXPECT_FALSE(fs::exists(dir / "late.png"));
    EXPECT_NE(output.find("before tick 50"), std::string::npos) << output;
    fs::remove_all(dir);
}

}  // namespace
