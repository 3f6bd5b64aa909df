/*
 * Evaluates gradients at chosen times and compares the colours channel by channel, with the time
 * in the failure message. It covers unsorted keys, times outside the key range, the default
 * gradient and an empty key list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/fx/Gradient.h"

namespace {

using engine::Color;
using engine::Gradient;

void ExpectColor(const Color& actual, const Color& expected, float at) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f) << "at " << at;
    EXPECT_NEAR(actual.g, expected.g, 1e-6f) << "at " << at;
    EXPECT_NEAR(actual.b, expected.b, 1e-6f) << "at " << at;
    EXPECT_NEAR(actual.a, expected.a, 1e-6f) << "at " << at;
}

TEST(GradientTest, InterpolatesColourAndAlphaBetweenKeysAndHoldsBeyondThem) {
    // Keys given out of order on purpose.
    const Gradient g({{1.0f, {0, 0, 1, 0}}, {0.0f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}});
    // At 0.75 the time is halfway between the green key at 0.5 and the transparent blue key at 1,
    // so green, blue and alpha are all 0.5.
    const struct {
        float time;
        Color expected;
    } cases[] = {
        {-1.0f, {1, 0, 0, 1}}, {0.0f, {1, 0, 0, 1}},           {0.25f, {0.5f, 0.5f, 0, 1}},
        {0.5f, {0, 1, 0, 1}},  {0.75f, {0, 0.5f, 0.5f, 0.5f}}, {1.0f, {0, 0, 1, 0}},
        {2.0f, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) ExpectColor(g.Evaluate(c.time), c.expected, c.time);
}

TEST(GradientTest, DefaultIsOpaqueWhiteAndNoKeysIsAnError) {
    ExpectColor(Gradient{}.Evaluate(0.3f), Color{}, 0.3f);
    ExpectColor(Gradient::Between({1, 1, 1, 1}, {1, 1, 1, 0}).Evaluate(0.5f), {1, 1, 1, 0.5f}, 0.5f);
    EXPECT_THROW(Gradient(std::vector<engine::GradientKey>{}), std::invalid_argument);
}

}  // namespace
