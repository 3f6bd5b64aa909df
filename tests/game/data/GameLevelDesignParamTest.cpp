/*
 * Checks the values a default-constructed GameLevelDesignParam holds with no asset read into it:
 * the enemy levels, the bottles and water volumes, then the single constants and the nested
 * records built on their own. Each test constructs its own object, so they share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/data/GameLevelDesignParam.h"

namespace {

using game::GameLevelDesignParam;

// From Easy to Hard both durations fall and all four success rates rise. Within a level the rates
// go up in the order behind, equilibrium, lead, reach: 0.2, 0.3, 0.4, 0.5 for Easy.
TEST(GameLevelDesignParamTest, ConstructionGivesThreeLevelsInAscendingStrength) {
    const struct {
        const char* name;
        float pickup, throwing, equilibrium, lead, behind, reach;
    } expected[] = {
        {"Easy", 1.0f, 1.5f, 0.3f, 0.4f, 0.2f, 0.5f},
        {"Normal", 0.7f, 1.0f, 0.4f, 0.5f, 0.3f, 0.6f},
        {"Hard", 0.5f, 0.5f, 0.6f, 0.7f, 0.5f, 0.8f},
    };
    const GameLevelDesignParam rules;
    // A wrong size must end the test here, since the loop would otherwise index past a shorter
    // list.
    ASSERT_EQ(rules.EnemyLevels().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& level = rules.EnemyLevels()[i];
        const auto& e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(level.LevelName(), e.name);
        EXPECT_FALSE(level.Model());
        EXPECT_FLOAT_EQ(level.PickupDuration(), e.pickup);
        EXPECT_FLOAT_EQ(level.ThrowDuration(), e.throwing);
        EXPECT_FLOAT_EQ(level.EquilibriumSuccessRate(), e.equilibrium);
        EXPECT_FLOAT_EQ(level.PlayerLeadSuccessRate(), e.lead);
        EXPECT_FLOAT_EQ(level.PlayerBehindSuccessRate(), e.behind);
        EXPECT_FLOAT_EQ(level.PlayerReachSuccessRate(), e.reach);
    }
}

TEST(GameLevelDesignParamTest, ConstructionGivesTwoBottlesAndNineFixedVolumesThenRandom) {
    const GameLevelDesignParam rules;
    ASSERT_EQ(rules.BottleParams().size(), 2u);
    EXPECT_EQ(rules.BottleParams()[0].BottleName(), "150 ml");
    EXPECT_FLOAT_EQ(rules.BottleParams()[0].RotationRate(), 1.0f);
    EXPECT_EQ(rules.BottleParams()[1].BottleName(), "2000 ml");
    EXPECT_FLOAT_EQ(rules.BottleParams()[1].RotationRate(), 0.5f);
    EXPECT_FALSE(rules.BottleParams()[1].Model() || rules.BottleParams()[1].BottleSprite() ||
                 rules.BottleParams()[1].WaterSprite());

    ASSERT_EQ(rules.WaterParams().size(), 10u);
    // Index i stands for (i + 1) * 10 percent: i = 0 is "10%" at 0.1 and i = 8 is "90%" at 0.9.
    for (int i = 0; i < 9; ++i) {
        const auto& water = rules.WaterParams()[static_cast<std::size_t>(i)];
        EXPECT_EQ(water.WaterName(), std::to_string((i + 1) * 10) + "%");
        EXPECT_FALSE(water.IsRandom());
        EXPECT_FLOAT_EQ(water.WaterRate(), static_cast<float>(i + 1) / 10.0f);
        EXPECT_TRUE(water.NeedPowers().empty());  // only the asset supplies them
    }
    const auto& random = rules.WaterParams()[9];
    EXPECT_EQ(random.WaterName(), "Random");
    EXPECT_TRUE(random.IsRandom());
    EXPECT_EQ(random.WaterRate(), 0.0f);  // below the editor range; construction is not held to it
}

TEST(GameLevelDesignParamTest, ConstructionConstantsAndBareRecords) {
    const GameLevelDesignParam rules;
    EXPECT_EQ(rules.NeedWinSuccessMin(), 2);
    EXPECT_EQ(rules.NeedWinSuccessMax(), 3);
    EXPECT_FLOAT_EQ(rules.ThrowMinPower(), 50.0f);
    EXPECT_FLOAT_EQ(rules.ThrowMaxPower(), 300.0f);
    EXPECT_FLOAT_EQ(rules.BottleRotation(), 1.0f);
    // In each pair the warning angle is twice the landing angle, and the Revers pair is a third of
    // the other.
    EXPECT_FLOAT_EQ(rules.SuccessLandingAngle(), 15.0f);
    EXPECT_FLOAT_EQ(rules.SuccessWarningAngle(), 30.0f);
    EXPECT_FLOAT_EQ(rules.SuccessReversLandingAngle(), 5.0f);
    EXPECT_FLOAT_EQ(rules.SuccessReversWarningAngle(), 10.0f);
    EXPECT_FLOAT_EQ(rules.LandingWarningSuccessRate(), 0.5f);
    EXPECT_FLOAT_EQ(rules.WaterEffect(), 0.25f);
    EXPECT_FLOAT_EQ(rules.SuccessRange(), 0.1f);
    EXPECT_FLOAT_EQ(rules.ReversSuccessRange(), 0.1f);
    // The gauge's warning range is this rate times its success range, so 0 leaves no warning zone.
    EXPECT_EQ(rules.WarningRangeRate(), 0.0f);

    // A record built on its own has an empty name, but the two numbers checked here equal Easy's.
    const GameLevelDesignParam::EnemyLevelParam level;
    EXPECT_TRUE(level.LevelName().empty());
    EXPECT_FLOAT_EQ(level.PickupDuration(), 1.0f);
    EXPECT_FLOAT_EQ(level.PlayerReachSuccessRate(), 0.5f);
    EXPECT_FLOAT_EQ(GameLevelDesignParam::BottleParam().RotationRate(), 1.0f);
    // Differs from the constructed "Random" entry, whose rate is 0.
    EXPECT_FLOAT_EQ(GameLevelDesignParam::WaterVolumeParam().WaterRate(), 0.1f);

    const GameLevelDesignParam::WaterVolumeParam::NeedPower power;
    // Pointers let one loop visit the five lists without copying them.
    for (const auto* list : {&power.SuccessPowers(), &power.ReversSuccessPowers(), &power.WarningPowers(),
                             &power.ReversWarningPowers(), &power.FailurePowers()}) {
        // One element rather than none, so reading index 0 is valid even on a bare record.
        EXPECT_EQ(*list, std::vector<float>{1.0f});
    }
}

}  // namespace
