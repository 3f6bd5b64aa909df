#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/FramePacer.h"

namespace {

using engine::FramePacer;

constexpr double kTick = 1.0 / 60.0;

TEST(FramePacerTest, RunsOneTickPerIntervalOfRealTime) {
    const struct {
        const char* name;
        double frameSeconds;  // real time between draws
        int frames;
        int ticks;  // in total
    } cases[] = {
        {"display as fast as the game", kTick, 60, 60},
        {"a fast display draws some frames without a tick", kTick / 4.0, 240, 60},
        {"a slow display runs two ticks per frame", kTick * 2.0, 30, 60},
        {"a 50 Hz display", 1.0 / 50.0, 50, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FramePacer pacer;
        int ticks = 0;
        // Slightly over, so that rounding at the last frame cannot lose the final tick.
        for (int i = 0; i < c.frames; ++i) ticks += pacer.Advance(c.frameSeconds * (1.0 + 1e-9), kTick);
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST(FramePacerTest, AStallRunsAtMostTheCapAndKeepsThePhase) {
    FramePacer pacer(4);
    EXPECT_EQ(pacer.Advance(kTick * 0.5, kTick), 0);
    EXPECT_NEAR(pacer.TimeUntilNextTick(kTick), kTick * 0.5, 1e-12);
    // Two seconds stuck: four ticks now, the backlog dropped, the half tick kept.
    EXPECT_EQ(pacer.Advance(2.0, kTick), 4);
    EXPECT_NEAR(pacer.TimeUntilNextTick(kTick), kTick * 0.5, 1e-9);
    EXPECT_EQ(pacer.Advance(kTick * 0.6, kTick), 1);
    // Exactly the cap is no stall.
    EXPECT_EQ(pacer.Advance(kTick * 4.0, kTick), 4);
    EXPECT_NEAR(pacer.TimeUntilNextTick(kTick), kTick * 0.9, 1e-9);
}

TEST(FramePacerTest, BadTimesAreIgnoredAndBadSettingsRejected) {
    FramePacer pacer;
    EXPECT_EQ(pacer.Advance(-5.0, kTick), 0);
    EXPECT_EQ(pacer.Advance(std::numeric_limits<double>::quiet_NaN(), kTick), 0);
    EXPECT_NEAR(pacer.TimeUntilNextTick(kTick), kTick, 1e-12);
    EXPECT_EQ(pacer.Advance(kTick, kTick), 1);
    EXPECT_THROW(pacer.Advance(kTick, 0.0), std::invalid_argument);
    EXPECT_THROW(FramePacer(0), std::invalid_argument);
    // A new tick length (the game changed its frame rate) applies from the next call.
    EXPECT_EQ(pacer.Advance(1.0 / 30.0, 1.0 / 30.0), 1);
}

}  // namespace
