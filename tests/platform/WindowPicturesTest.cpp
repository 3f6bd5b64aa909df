// The HUD's pictures as the window draws them: shapes with their own colours, not blocks, and a
// lit marker that moves with the lead.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Screenshot.h"
#include "platform/WindowRun.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using testing_support::IsOnPath;
using testing_support::Screenshot;
using testing_support::WindowRun;

struct Rgb {
    int r, g, b;
};

bool Near(const unsigned char* p, Rgb c, int tolerance) {
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
           std::abs(p[2] - c.b) <= tolerance;
}

// Where pixels of one colour lie in the top part of a screenshot.
struct Spot {
    int count = 0;
    double meanX = 0.0;
    int left = 0, top = 0, right = -1, bottom = -1;
};

Spot Find(const Screenshot& shot, Rgb colour, int tolerance, int rows) {
    Spot spot;
    spot.left = shot.width();
    spot.top = rows;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (!Near(shot.pixel(x, y), colour, tolerance)) continue;
            ++spot.count;
            spot.meanX += x;
            spot.left = std::min(spot.left, x);
            spot.right = std::max(spot.right, x);
            spot.top = std::min(spot.top, y);
            spot.bottom = std::max(spot.bottom, y);
        }
    }
    if (spot.count > 0) spot.meanX /= spot.count;
    return spot;
}

// The colours of the shipped pictures: the lit and the dark marker, the countdown's "3" disc.
constexpr Rgb kLitMarker{255, 214, 0};
constexpr Rgb kDarkMarker{58, 66, 80};
constexpr Rgb kCountdownThree{198, 40, 40};
constexpr Rgb kWhite{255, 255, 255};

// The bot plays the seeded first match in a real window; screenshots through the countdown and
// the battle show what the HUD draws.
TEST(WindowPicturesTest, TheHudDrawsItsPicturesAndTheLitMarkerFollowsTheLead) {
    if (!IsOnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const WindowRun run("flipduel-pictures-", WindowRun::FirstDisplay(4000));
    const fs::path& dir = run.folder();
    std::vector<int> frames;
    for (int f = 10; f <= 200; f += 10) frames.push_back(f);
    for (int f = 300; f <= 2000; f += 50) frames.push_back(f);
    std::string shots;
    for (const int f : frames)
        shots += " --screenshot-at " + std::to_string(f) + ":" +
                 WindowRun::Quoted(dir / (std::to_string(f) + ".png"));
    const WindowRun::Outcome outcome = run.Run("--window 540x960 --autoplay=perfect --seed 1 --frames 2000" +
                                               shots + " --data-dir " + WindowRun::Quoted(dir));
    ASSERT_TRUE(outcome.exited && outcome.exitCode == 0) << outcome.output;

    bool countdownDrawn = false;
    std::optional<double> firstLit;
    double largestMove = 0.0;
    int battleShots = 0;
    for (const int f : frames) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Screenshot shot(dir / (std::to_string(f) + ".png"));
        ASSERT_TRUE(shot.loaded());
        const int rows = shot.height() / 4;  // the markers sit along the top

        // The "3": a red disc with a white figure inside it.
        const Spot disc = Find(shot, kCountdownThree, 12, shot.height());
        if (disc.count > 2000) {
            int white = 0;
            for (int y = disc.top; y <= disc.bottom; ++y) {
                for (int x = disc.left; x <= disc.right; ++x)
                    white += Near(shot.pixel(x, y), kWhite, 10) ? 1 : 0;
            }
            countdownDrawn = countdownDrawn || white > disc.count / 4;
        }

        if (f < 300) continue;
        // One lit marker among dark ones. An emoji may pass over the row, and the result screen
        // dims it at the end, so a shot without the lit colour is passed over.
        const Spot lit = Find(shot, kLitMarker, 12, rows);
        if (lit.count < 300) continue;
        ++battleShots;
        EXPECT_GT(Find(shot, kDarkMarker, 6, rows).count, 4 * 300);
        EXPECT_LT(lit.right - lit.left, shot.width() / 6) << "more than one lit marker";
        if (!firstLit) {
            // The first battle shot is before any landing: the lead is 0, the middle of the row.
            EXPECT_EQ(f, 300);
            firstLit = lit.meanX;
            EXPECT_NEAR(lit.meanX, shot.width() / 2.0, 6.0);
        }
        largestMove = std::max(largestMove, std::abs(lit.meanX - *firstLit));
    }
    EXPECT_GE(battleShots, 20);
    EXPECT_TRUE(countdownDrawn) << "no countdown disc with its figure";
    // The bot wins the match by the lead of 2: the lit marker moves at least one marker along.
    EXPECT_GT(largestMove, 40.0);
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
