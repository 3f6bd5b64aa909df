/*
 * Drives a match record built on the default rule book through its setters and compares the stored
 * values and the event strings the fixture collects. Each side has two success counts: the
 * after-landing one changes silently and is clamped by the lead, while the shown one fires events.
 * The finish check on the shown counts also depends on the after-landing ones, so tests set the
 * latter first and let the shown counts catch up. Tables run all rows on one record, so a row sets
 * or puts back the state it depends on.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/data/GameTemporaryParam.h"

namespace {

using game::GameTemporaryParam;

// A match record on the default rule book, with every callback written to one event list.
class GameTemporaryParamTest : public ::testing::Test {
protected:
    // Subscribes once the record is built, so nothing from its construction reaches the event list
    // and a test starts with an empty one.
    GameTemporaryParamTest() {
        Listen(record.OnChangePlayerSuccessCountAction, "player");
        Listen(record.OnChangeEnemySuccessCountAction, "enemy");
        Listen(record.OnChangeSubSuccessCountAction, "sub");
        Listen(record.OnChangedPlayerWaterRateAction, "playerWater");
        Listen(record.OnChangedEnemyWaterRateAction, "enemyWater");
        Listen(record.OnChangedPlayerThrowPowerAction, "power");
    }

    // T follows from the action and picks the matching FormatValue overload. The name is captured
    // by value because the parameter is gone by the time an event fires.
    template <class T>
    void Listen(engine::Action<T>& action, std::string name) {
        action += engine::Delegate<T>::From(
            [this, name](T value) { events.push_back(name + " " + FormatValue(value)); });
    }
    // Sets both after-landing counts, the lower first so that the lead clamp leaves them as given.
    void SetAfterLanding(int player, int enemy) {
        // Zeroing both sides first removes the previous row's counts from the clamp. For 3:1 with
        // N = 2, the enemy's 1 goes in first and 3 is then a lead of exactly 2; in the other order
        // 3 would meet 0 and be stored as 2.
        record.SetPlayerSuccessCountAfterLanding(0);
        record.SetEnemySuccessCountAfterLanding(0);
        if (player <= enemy) {
            record.SetPlayerSuccessCountAfterLanding(player);
            record.SetEnemySuccessCountAfterLanding(enemy);
        } else {
            record.SetEnemySuccessCountAfterLanding(enemy);
            record.SetPlayerSuccessCountAfterLanding(player);
        }
        // A pair with a lead above N cannot be stored and stops here. The fatal assertion leaves
        // only this helper, not the calling test.
        ASSERT_EQ(record.PlayerSuccessCountAfterLanding(), player);
        ASSERT_EQ(record.EnemySuccessCountAfterLanding(), enemy);
    }
    static std::string FormatValue(int value) { return std::to_string(value); }
    // Six decimals lose their trailing zeros and then a bare point: 0.250000 becomes "0.25", and
    // 120.000000 becomes "120." and then "120".
    static std::string FormatValue(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    // Declared before the record, which is constructed from it.
    game::GameLevelDesignParam rules;
    GameTemporaryParam record{rules};
    std::vector<std::string> events;
};

TEST_F(GameTemporaryParamTest, StartsWithFiftyPercentWaterAndEverythingElseCleared) {
    EXPECT_EQ(record.EnemyLevelIdx(), 0);
    EXPECT_EQ(record.NeedWinSuccessCountIdx(), 0);
    EXPECT_EQ(record.BottleTypeIdx(), 0);
    EXPECT_EQ(record.WaterIdx(), 4);
    EXPECT_EQ(record.PlayerWaterIdx(), 4);
    EXPECT_EQ(record.EnemyWaterIdx(), 4);
    EXPECT_EQ(rules.WaterParams()[4].WaterName(), "50%");
    // The rates are 0 although the indices already point at 50%: a rate is filled in when a bottle
    // is prepared, not by the choice alone.
    EXPECT_EQ(record.PlayerWaterRate(), 0.0f);
    EXPECT_EQ(record.EnemyWaterRate(), 0.0f);
    EXPECT_EQ(record.PlayerThrowPower(), 0.0f);
    EXPECT_FALSE(record.IsStartBattle());
    EXPECT_EQ(record.PlayerSuccessCount() + record.EnemySuccessCount() +
                  record.PlayerSuccessCountAfterLanding() + record.EnemySuccessCountAfterLanding(),
              0);
}

TEST_F(GameTemporaryParamTest, ChoicesSelectTheRecordsOfTheRuleBook) {
    // Need index 0 means N = 2 and index 1 means N = 3; the tables further down count on both.
    EXPECT_EQ(record.GetNeedSuccessCount(), 2);
    record.SetEnemyLevelIdx(2);
    record.SetNeedWinSuccessCountIdx(1);
    record.SetBottleTypeIdx(1);
    EXPECT_EQ(record.GetEnemyParam().LevelName(), "Hard");
    EXPECT_EQ(record.GetNeedSuccessCount(), 3);
    EXPECT_EQ(record.GetBottleParam().BottleName(), "2000 ml");
}

TEST_F(GameTemporaryParamTest, ShownCountFiresSideEventThenLeadOnlyOnChange) {
    // The "sub" value is player minus enemy, whichever side changed: 1:0 gives 1, 1:1 gives 0 and
    // 2:1 gives 1 again. The two unchanged calls add neither a side event nor a lead event.
    record.SetPlayerSuccessCount(0);  // unchanged
    record.SetPlayerSuccessCount(1);
    record.SetEnemySuccessCount(1);
    record.SetEnemySuccessCount(1);  // unchanged
    record.SetPlayerSuccessCount(2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"player 1", "sub 1", "enemy 1", "sub 0", "player 2", "sub 1"}));
    EXPECT_EQ(record.SubSuccessCount(), 1);
}

TEST_F(GameTemporaryParamTest, SubscribersRunInOrderAndCanUnsubscribe) {
    std::vector<int> order;
    // Both delegates are kept in variables because the removal below has to name the same one that
    // was added. The second change then reaches only the remaining one, hence 1, 2, 2.
    const auto first = engine::Delegate<int>::From([&](int) { order.push_back(1); });
    const auto second = engine::Delegate<int>::From([&](int) { order.push_back(2); });
    record.OnChangeSubSuccessCountAction += first;
    record.OnChangeSubSuccessCountAction += second;
    record.SetPlayerSuccessCount(1);
    record.OnChangeSubSuccessCountAction -= first;
    record.SetPlayerSuccessCount(2);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

TEST_F(GameTemporaryParamTest, AfterLandingLeadIsClampedToNWithoutEvents) {
    // The expected value is the smaller of the new count and the other side's count plus N. From
    // 2:1 with N = 2, a player count of 3 equals 1 + 2 and stays; from 0:1, an enemy count of 4
    // exceeds 0 + 2 and becomes 2.
    const struct {
        int needIdx;
        int player;
        int enemy;
        bool setPlayer;  // which side the landing adds to
        int value;
        int expected;
    } cases[] = {
        {0, 1, 0, true, 3, 2},   // a cap landing from 1:0 with N = 2 stores 2, not 3
        {0, 2, 1, true, 3, 3},   // lead 2 = N is not clamped
        {0, 0, 1, false, 4, 2},  // the enemy side is the mirror image
        {1, 0, 0, true, 5, 3},   // N = 3
        {0, 0, 2, true, 1, 1},   // a trailing side is never clamped
    };
    for (const auto& c : cases) {
        record.SetNeedWinSuccessCountIdx(c.needIdx);
        SetAfterLanding(c.player, c.enemy);
        if (c.setPlayer) {
            record.SetPlayerSuccessCountAfterLanding(c.value);
            EXPECT_EQ(record.PlayerSuccessCountAfterLanding(), c.expected) << c.player << ":" << c.enemy;
        } else {
            record.SetEnemySuccessCountAfterLanding(c.value);
            EXPECT_EQ(record.EnemySuccessCountAfterLanding(), c.expected) << c.player << ":" << c.enemy;
        }
        record.SetPlayerSuccessCountAfterLanding(0);
        record.SetEnemySuccessCountAfterLanding(0);
    }
    // Covers the whole loop, so clamped and unclamped calls alike have to be silent.
    EXPECT_TRUE(events.empty());
}

TEST_F(GameTemporaryParamTest, FinishAndBattleFollowTheirOwnCounts) {
    // N stays at 2 here. What ends a match is a lead of N, not a count of N: 2:0 is finished, 2:1
    // is not.
    const struct {
        int player;
        int enemy;
        bool finished;
    } cases[] = {{3, 1, true}, {1, 3, true}, {2, 1, false}, {2, 0, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + ":" + std::to_string(c.enemy));
        record.SetIsStartBattle(false);
        SetAfterLanding(c.player, c.enemy);
        EXPECT_EQ(record.IsFinishBattleAfterLanding(), c.finished);
        EXPECT_FALSE(record.IsBattle());  // not before the countdown ends, whatever the counts
        record.SetIsStartBattle(true);
        // The shown counts are still 0:0, so this answer can come only from the start flag and the
        // after-landing counts.
        EXPECT_EQ(record.IsBattle(), !c.finished);
        // The shown counts have not caught up yet.
        EXPECT_FALSE(record.IsFinishBattle());

        record.SetPlayerSuccessCount(c.player);
        record.SetEnemySuccessCount(c.enemy);
        EXPECT_EQ(record.IsFinishBattle(), c.finished);
        // Being ahead is enough for a win, finished or not: 2:1 counts as one, 0:0 does not.
        EXPECT_EQ(record.IsWin(), c.player > c.enemy);
        // Puts the shown counts behind again; otherwise the next row would start with this row's
        // result on show.
        record.SetPlayerSuccessCount(0);
        record.SetEnemySuccessCount(0);
    }
}

TEST_F(GameTemporaryParamTest, AShownLeadOfNWaitsForEveryCountedLandingToBeShown) {
    // N = 2. Each row: the after-landing counts, then the shown ones while a landing of one side
    // is still wobbling.
    const struct {
        const char* name;
        int player, enemy;            // after landing
        int shownPlayer, shownEnemy;  // before the wobble ends
        bool finishedOnceShown;
    } cases[] = {
        {"the player's wobble undoes the opponent's shown win", 1, 2, 0, 2, false},
        {"the opponent's wobble undoes the player's shown win", 2, 1, 2, 0, false},
        {"a landing of each side still to be shown", 3, 1, 2, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetAfterLanding(c.player, c.enemy);
        record.SetPlayerSuccessCount(c.shownPlayer);
        record.SetEnemySuccessCount(c.shownEnemy);
        // In the first row 0:2 is shown, a lead of N, but the counted 1:2 is not. In the last row
        // both 2:0 and 3:1 are leads of 2 and the match still goes on, so comparing leads is not
        // enough: the shown counts have to equal the counted ones.
        EXPECT_FALSE(record.IsFinishBattle());
        record.SetPlayerSuccessCount(c.player);
        record.SetEnemySuccessCount(c.enemy);
        EXPECT_EQ(record.IsFinishBattle(), c.finishedOnceShown);
        record.SetPlayerSuccessCount(0);
        record.SetEnemySuccessCount(0);
    }
}

TEST_F(GameTemporaryParamTest, EnemySuccessRateTestsPlayerReachFirst) {
    const struct {
        int level;
        int needIdx;
        int player;
        int enemy;
        float rate;
    } cases[] = {
        {0, 0, 0, 0, 0.3f},  // equilibrium
        {0, 0, 1, 0, 0.4f},  // player leads
        {0, 0, 0, 1, 0.2f},  // player behind
        {0, 0, 2, 1, 0.5f},  // the player's own count reached N, although the lead is only 1
        {0, 0, 2, 3, 0.5f},  // reach wins over behind
        {2, 1, 2, 0, 0.7f},  // "Hard", N = 3: 2 is a lead, not yet a reach
        {2, 1, 3, 1, 0.8f},
    };
    for (const auto& c : cases) {
        record.SetEnemyLevelIdx(c.level);
        record.SetNeedWinSuccessCountIdx(c.needIdx);
        // Only the after-landing counts are set. The shown ones stay 0:0, which at level 0 would
        // give 0.3 in each row if the rate were read from them.
        SetAfterLanding(c.player, c.enemy);
        EXPECT_FLOAT_EQ(record.GetEnemySuccessRate(), c.rate)
            << "level " << c.level << ", " << c.player << ":" << c.enemy;
    }
}

TEST_F(GameTemporaryParamTest, FloatSettersFireOnlyOnARealChange) {
    record.SetPlayerWaterRate(0.0f);
    record.SetEnemyWaterRate(0.0f);
    record.SetPlayerThrowPower(0.0f);
    record.SetPlayerWaterRate(0.5f);
    record.SetPlayerWaterRate(0.5f);
    record.SetEnemyWaterRate(0.25f);
    record.SetPlayerThrowPower(120.0f);
    record.SetPlayerThrowPower(120.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"playerWater 0.5", "enemyWater 0.25", "power 120"}));
    EXPECT_EQ(record.PlayerWaterRate(), 0.5f);
    EXPECT_EQ(record.EnemyWaterRate(), 0.25f);
    EXPECT_EQ(record.PlayerThrowPower(), 120.0f);
}

TEST_F(GameTemporaryParamTest, RotationSpeedSlowsWithWaterScaledByTheBottle) {
    // The speeds fit 1 - 0.25 x amount, where the amount is the water rate for bottle 0 and 0.5 +
    // 0.5 x rate for bottle 1. Half full, bottle 1 has an amount of 0.75 and so a speed of 0.8125.
    const struct {
        int bottle;
        float water;
        float speed;
    } cases[] = {{0, 0.0f, 1.0f}, {0, 1.0f, 0.75f}, {0, 0.5f, 0.875f}, {1, 0.5f, 0.8125f}, {1, 0.0f, 0.875f}};
    for (const auto& c : cases) {
        record.SetBottleTypeIdx(c.bottle);
        record.SetPlayerWaterRate(c.water);
        record.SetEnemyWaterRate(1.0f - c.water);  // each side reads its own bottle
        EXPECT_FLOAT_EQ(record.GetBottleRotationSpeed(true), c.speed) << c.bottle << " at " << c.water;
    }
    // The last row left the player's rate at 0, so reading the wrong side here would give 1
    // instead of 0.75.
    record.SetBottleTypeIdx(0);
    record.SetEnemyWaterRate(1.0f);
    EXPECT_FLOAT_EQ(record.GetBottleRotationSpeed(false), 0.75f);
}

TEST_F(GameTemporaryParamTest, FixedWaterGivesBothSidesThatVolume) {
    record.SetWaterIdx(2);
    // Three rounds, yet one event per side is expected below: preparing the same volume again does
    // not change the rate.
    for (int i = 0; i < 3; ++i) {
        record.SetNextBottle(true);
        record.SetNextBottle(false);
    }
    EXPECT_EQ(record.PlayerWaterIdx(), 2);
    EXPECT_EQ(record.EnemyWaterIdx(), 2);
    EXPECT_FLOAT_EQ(record.PlayerWaterRate(), 0.3f);
    EXPECT_FLOAT_EQ(record.EnemyWaterRate(), 0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"playerWater 0.3", "enemyWater 0.3"}));
}

TEST_F(GameTemporaryParamTest, RandomWaterDrawsEachFixedVolumeEvenlyPerBottle) {
    engine::Random::InitState(20240611);
    record.SetWaterIdx(9);
    constexpr int kDraws = 9000;
    std::array<int, 10> counts{};
    int differentSides = 0;
    for (int i = 0; i < kDraws; ++i) {
        record.SetNextBottle(true);
        record.SetNextBottle(false);
        const int player = record.PlayerWaterIdx();
        ASSERT_GE(player, 0);
        ASSERT_LT(player, 9);  // never the random entry itself
        EXPECT_EQ(record.PlayerWaterRate(),
                  rules.WaterParams()[static_cast<std::size_t>(player)].WaterRate());
        ++counts[static_cast<std::size_t>(player)];
        differentSides += player != record.EnemyWaterIdx() ? 1 : 0;
    }
    // The choice stays on the random entry; if a draw overwrote it, later bottles would all repeat
    // that volume.
    EXPECT_EQ(record.WaterIdx(), 9);
    // 1000 expected per volume; 4 standard deviations (about 4 x 30) either way.
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(counts[static_cast<std::size_t>(i)], kDraws / 9, 120) << "volume " << i;
    }
    // Two independent draws from nine volumes differ in 8 of 9 cases, about 8000 here, while one
    // shared draw would give 0.
    EXPECT_GT(differentSides, kDraws / 2);  // each side draws for itself
}

TEST_F(GameTemporaryParamTest, ResetClearsTheMatchInOrderAndKeepsTheChoices) {
    record.SetEnemyLevelIdx(1);
    record.SetNeedWinSuccessCountIdx(1);
    record.SetBottleTypeIdx(1);
    record.SetWaterIdx(6);
    record.SetIsStartBattle(true);
    // With N = 3, a lead of 3 over 0 is just allowed, so this count is stored unclamped before the
    // enemy's follows.
    record.SetPlayerSuccessCountAfterLanding(3);
    record.SetEnemySuccessCountAfterLanding(1);
    record.SetPlayerSuccessCount(3);
    record.SetEnemySuccessCount(1);
    record.SetPlayerThrowPower(150.0f);
    record.SetNextBottle(true);
    record.SetNextBottle(false);
    events.clear();

    record.ResetBattleParam();

    // The player's count drops first, while the enemy's 1 still stands, which gives the passing
    // lead of -1. The rates go through 0 before the new bottles are prepared; without that step
    // the old 0.7 would equal the new one and no event would follow.
    EXPECT_EQ(events,
              (std::vector<std::string>{"player 0", "sub -1", "enemy 0", "sub 0", "playerWater 0",
                                        "enemyWater 0", "power 0", "playerWater 0.7", "enemyWater 0.7"}));
    EXPECT_EQ(record.EnemyLevelIdx(), 1);
    EXPECT_EQ(record.NeedWinSuccessCountIdx(), 1);
    EXPECT_EQ(record.BottleTypeIdx(), 1);
    EXPECT_EQ(record.WaterIdx(), 6);
    EXPECT_FALSE(record.IsStartBattle());
    EXPECT_EQ(record.PlayerSuccessCountAfterLanding(), 0);
    EXPECT_EQ(record.EnemySuccessCountAfterLanding(), 0);
    EXPECT_EQ(record.PlayerWaterIdx(), 6);
    EXPECT_EQ(record.EnemyWaterIdx(), 6);
}

TEST_F(GameTemporaryParamTest, ResetToFirstChoicesGivesTheChoicesAndTheMatchOfANewRecord) {
    record.SetEnemyLevelIdx(2);
    record.SetNeedWinSuccessCountIdx(1);
    record.SetBottleTypeIdx(1);
    record.SetWaterIdx(6);
    record.SetIsStartBattle(true);
    SetAfterLanding(2, 1);
    record.SetPlayerSuccessCount(2);

    record.ResetToFirstChoices();

    // Comparing with a new record instead of fixed numbers keeps this test valid when a default
    // choice changes.
    const GameTemporaryParam fresh(rules);
    EXPECT_EQ(record.EnemyLevelIdx(), fresh.EnemyLevelIdx());
    EXPECT_EQ(record.NeedWinSuccessCountIdx(), fresh.NeedWinSuccessCountIdx());
    EXPECT_EQ(record.BottleTypeIdx(), fresh.BottleTypeIdx());
    EXPECT_EQ(record.WaterIdx(), fresh.WaterIdx());
    EXPECT_FALSE(record.IsStartBattle());
    EXPECT_EQ(record.PlayerSuccessCount(), 0);
    EXPECT_EQ(record.PlayerSuccessCountAfterLanding(), 0);
    EXPECT_EQ(record.EnemySuccessCountAfterLanding(), 0);
}

TEST_F(GameTemporaryParamTest, ResetOnRandomWaterGivesBothSidesADrawnVolume) {
    engine::Random::InitState(7);
    record.SetWaterIdx(9);
    record.ResetBattleParam();
    for (const int index : {record.PlayerWaterIdx(), record.EnemyWaterIdx()}) {
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 9);
    }
    EXPECT_EQ(record.PlayerWaterRate(),
              rules.WaterParams()[static_cast<std::size_t>(record.PlayerWaterIdx())].WaterRate());
    EXPECT_EQ(record.EnemyWaterRate(),
              rules.WaterParams()[static_cast<std::size_t>(record.EnemyWaterIdx())].WaterRate());
}

}  // namespace
