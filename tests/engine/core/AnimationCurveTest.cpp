/*
 * Checks curve evaluation outside the key range, on the keys and between them, and for unsorted,
 * single and empty key lists. Each key is written as time, value and then its two tangents.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"

namespace {

TEST(AnimationCurveTest, ClampsOutsideItsKeysAndHitsEveryKey) {
    const engine::AnimationCurve curve({{0.0f, 2.0f, 0, 0}, {1.0f, 5.0f, 0, 0}, {3.0f, -1.0f, 0, 0}});
    EXPECT_FLOAT_EQ(curve.Evaluate(-10.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), -1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(99.0f), -1.0f);
}

TEST(AnimationCurveTest, FlatTangentsEaseAndMatchingTangentsAreLinear) {
    const engine::AnimationCurve eased({{0.0f, 0.0f, 0, 0}, {1.0f, 1.0f, 0, 0}});
    EXPECT_FLOAT_EQ(eased.Evaluate(0.5f), 0.5f);
    // The midpoint of a symmetric ease is 0.5, just as on a straight line, so only the quarter
    // point can tell the two apart.
    EXPECT_LT(eased.Evaluate(0.25f), 0.25f) << "zero tangents start slowly";
    const engine::AnimationCurve line = engine::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    // The slope is (4 - 0) / (2 - 0) = 2, so 0.5 gives 1 and 1.5 gives 3.
    EXPECT_NEAR(line.Evaluate(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 3.0f, 1e-5f);
}

TEST(AnimationCurveTest, UnsortedKeysAreSortedAndEmptyOrSingleCurvesAreConstant) {
    const engine::AnimationCurve unsorted({{1.0f, 1.0f, 0, 0}, {0.0f, 0.0f, 0, 0}});
    EXPECT_FLOAT_EQ(unsorted.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(unsorted.Evaluate(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(engine::AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_FLOAT_EQ(engine::AnimationCurve({{0.5f, 7.0f, 0, 0}}).Evaluate(0.0f), 7.0f);
}

}  // namespace
