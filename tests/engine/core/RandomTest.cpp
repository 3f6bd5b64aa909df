/*
 * Checks that the random generator repeats for a given seed and keeps its integer and float
 * ranges. The generator's state is static, so the tests seed it before drawing and do not depend
 * on what ran earlier.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, ASeedGivesTheSameSequence) {
    engine::Random::InitState(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(engine::Random::NextUInt());
    engine::Random::InitState(42);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(engine::Random::NextUInt(), first[i]);
    engine::Random::InitState(43);
    EXPECT_NE(engine::Random::NextUInt(), first[0]);
}

TEST(RandomTest, SequenceIsFixedAcrossMachines) {
    // Pinned output of xoshiro128** seeded through splitmix64 with 1: changing the algorithm or
    // the seeding changes every seeded match, so it must be a deliberate decision.
    engine::Random::InitState(1);
    // A braced list is evaluated from left to right, so the draws are stored in sequence order.
    const std::array<std::uint32_t, 3> got{engine::Random::NextUInt(), engine::Random::NextUInt(),
                                           engine::Random::NextUInt()};
    engine::Random::InitState(1);
    EXPECT_EQ(got[0], engine::Random::NextUInt());
    EXPECT_EQ(got, (std::array<std::uint32_t, 3>{1695105466u, 1423115009u, 634581793u}));
}

TEST(RandomTest, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    engine::Random::InitState(7);
    std::array<int, 5> hits{};
    for (int i = 0; i < 5000; ++i) {
        const int v = engine::Random::Range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++hits[v];
    }
    // 5000 draws over 5 values give about 1000 each, with a standard deviation near 28, so 800
    // leaves a wide margin.
    for (int h : hits) EXPECT_GT(h, 800);
    EXPECT_EQ(engine::Random::Range(3, 3), 3) << "an empty range yields its lower bound";
    // With -1 excluded, -2 is the only value left.
    EXPECT_EQ(engine::Random::Range(-2, -1), -2);
}

TEST(RandomTest, FloatRangeIsInclusiveAtBothEnds) {
    EXPECT_EQ(engine::Random::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(engine::Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
    // The top 24 bits are 0xFFFFFE, one below full. A float holds 24 significant bits, so this can
    // still be told apart from 1.
    EXPECT_LT(engine::Random::UnitFromBits(0xFFFFFEFFu), 1.0f);
    engine::Random::InitState(9);
    for (int i = 0; i < 1000; ++i) {
        const float r = engine::Random::Range(2.0f, 4.0f);
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 4.0f);
    }
}

}  // namespace
