/*
 * Feeds hand-written frames to MatchInvariants and checks which rule it names, without running a
 * game. A table of short stories covers the rules: each story gets a fresh checker and its frames
 * in order, since some rules depend on what came before. The long first story must pass
 * throughout, the others must break on their last frame and not earlier. A last test fixes the
 * wording of the values in the message.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "integration/MatchInvariants.h"

namespace {

using integration_test::MatchInvariants;
using State = MatchInvariants::State;

// One frame: the scene's state (nullopt for no main game scene) and the record after it.
struct Frame {
    std::optional<State> state;
    MatchInvariants::Snapshot record;
};

// Shown and after-landing counts, N and IsFinishBattle.
MatchInvariants::Snapshot Record(int player, int enemy, int playerAfterLanding, int enemyAfterLanding,
                                 bool isFinishBattle = false, int need = 2) {
    // The argument order differs from the field order: N comes last here so that most rows can
    // leave it at 2, while Snapshot has it before the flag.
    return {player, enemy, playerAfterLanding, enemyAfterLanding, need, isFinishBattle};
}

// The rows are built so that the rules checked earlier still hold and the intended one answers.
// For the shown lead, 3-0 shown with 3-1 after landing gives an after-landing lead of 2, which is
// allowed, and a shown lead of 3, which is not. In the moved count the shown score stays 2-0 and
// just the after-landing one goes to 3-1, so both leads remain 2. The battle going on needs two
// equal frames, because the first decided frame in Battle is permitted.
TEST(MatchInvariantsTest, EachBrokenRuleIsNamedOnTheFrameItBreaksAndAPlayedMatchBreaksNone) {
    const struct {
        const char* name;
        std::vector<Frame> frames;
        // Fragments are unique to one rule's message, so a frame that breaks a different rule
        // fails the case.
        const char* broken;  // a fragment of the message for the last frame; nullptr: every frame holds
    } cases[] = {
        {"a match lost 1-3 through a wobble, then the setting screen re-judges it by N = 3",
         {{std::nullopt, Record(0, 0, 0, 0)},
          {State::None, Record(0, 0, 0, 0)},
          {State::FadeIn, Record(0, 0, 0, 0)},
          {State::Countdown, Record(0, 0, 0, 0)},
          {State::Battle, Record(0, 0, 0, 1)},
          {State::Battle, Record(0, 1, 0, 1)},
          {State::Battle, Record(0, 1, 1, 1)},  // the player's bottle wobbles
          {State::Battle, Record(0, 1, 1, 2)},
          {State::Battle, Record(0, 2, 1, 2)},  // a shown lead of N, the wobble still running
          {State::Battle, Record(1, 2, 1, 2)},
          {State::Battle, Record(1, 2, 1, 3)},
          {State::Battle, Record(1, 3, 1, 3, true)},
          {State::Finish, Record(1, 3, 1, 3, true)},
          {State::Result, Record(1, 3, 1, 3, true)},
          {State::FadeOut, Record(1, 3, 1, 3, true)},
          {State::None, Record(1, 3, 1, 3, true)},
          {std::nullopt, Record(1, 3, 1, 3, false, 3)}},
         nullptr},
        {"a shown count ahead, even between matches",
         {{std::nullopt, Record(0, 1, 0, 0)}},
         "shown count is ahead"},
        {"an after-landing lead beyond N",
         {{State::Battle, Record(0, 0, 3, 0)}},
         "after-landing lead is beyond"},
        {"a shown lead beyond N while the after-landing one is at N",
         {{State::Battle, Record(3, 0, 3, 1)}},
         "shown lead is beyond"},
        {"IsFinishBattle below a lead of N",
         {{State::Battle, Record(1, 0, 1, 0, true)}},
         "without a shown lead"},
        {"a shown win that a wobbling landing of the loser would undo",
         {{State::Battle, Record(0, 2, 1, 2, true)}},
         "still to be shown"},
        {"a decided match that goes on",
         {{State::Battle, Record(2, 0, 2, 0)}},
         "goes on after every landing"},
        {"a count moving after the decision",
         {{State::Battle, Record(2, 0, 2, 0, true)}, {State::Finish, Record(2, 0, 3, 1)}},
         "moved after the match was decided at 2-0"},
        {"the result screen before the decision", {{State::Result, Record(1, 0, 1, 0)}}, "not decided"},
        {"the battle going on after the decision",
         {{State::Battle, Record(0, 2, 0, 2, true)}, {State::Battle, Record(0, 2, 0, 2, true)}},
         "battle went on"},
        {"a countdown over the last match's counts",
         {{std::nullopt, Record(2, 0, 2, 0, true)}, {State::Countdown, Record(2, 0, 2, 0, true)}},
         "did not begin from 0-0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A checker shared between cases would carry the last case's match and decision into the
        // next.
        MatchInvariants invariants;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const std::optional<std::string> broken = invariants.Check(c.frames[i].record, c.frames[i].state);
            // Every frame of a passing story must hold, and so must those before the last one of a
            // breaking story; this catches a rule that fires too early.
            if (c.broken == nullptr || i + 1 < c.frames.size()) {
                // The message is read only when the check fails, which is exactly when the
                // optional holds a value.
                EXPECT_FALSE(broken) << "frame " << i << ": " << *broken;
                continue;
            }
            // Stops the test here if no rule was reported, since the next line reads the text.
            ASSERT_TRUE(broken) << "frame " << i;
            EXPECT_NE(broken->find(c.broken), std::string::npos) << *broken;
        }
    }
}

TEST(MatchInvariantsTest, TheMessageGivesTheCountsTheNeededLeadAndTheScene) {
    MatchInvariants invariants;
    // Shown 2-0 is a lead of N, but the enemy's landing has counted 1 and is not shown yet, so
    // IsFinishBattle comes too early. The four counts are not all alike, so swapping shown and
    // after-landing values in the message would be noticed.
    const std::optional<std::string> broken = invariants.Check(Record(2, 0, 2, 1, true, 2), State::Battle);
    ASSERT_TRUE(broken);
    EXPECT_NE(
        broken->find(": shown 2-0, after landing 2-1, needed lead 2, IsFinishBattle true, scene Battle"),
        std::string::npos)
        << *broken;
}

}  // namespace
