/*
 * Judges the match record frame by frame against the scene's state and reports the first broken
 * rule as text. Check handles what holds at any time and notices where a match begins and ends;
 * CheckMatch applies the rules of a running match and remembers the frame that decided it. The
 * result depends on earlier calls, so one object has to see the frames in order, once each.
 */
#include "integration/MatchInvariants.h"

#include <cstdlib>

#include <fmt/format.h>

namespace integration_test {

namespace {

// Leaves out the needed lead and IsFinishBattle, so comparing with an empty Snapshot tests for 0-0
// whatever N is.
bool SameCounts(const MatchInvariants::Snapshot& a, const MatchInvariants::Snapshot& b) noexcept {
    return a.player == b.player && a.enemy == b.enemy && a.playerAfterLanding == b.playerAfterLanding &&
           a.enemyAfterLanding == b.enemyAfterLanding;
}

}  // namespace

MatchInvariants::Snapshot MatchInvariants::Snapshot::Of(const game::GameTemporaryParam& record) noexcept {
    return {record.PlayerSuccessCount(),
            record.EnemySuccessCount(),
            record.PlayerSuccessCountAfterLanding(),
            record.EnemySuccessCountAfterLanding(),
            record.GetNeedSuccessCount(),
            record.IsFinishBattle()};
}

std::optional<std::string> MatchInvariants::Check(const Snapshot& record, std::optional<State> match) {
    // Stands before the state is looked at, so it also holds between matches.
    if (record.player > record.playerAfterLanding || record.enemy > record.enemyAfterLanding)
        return Broken("a shown count is ahead of its after-landing count", record, match);
    // None: the scene has not started yet, or has asked for the next one.
    if (!match || *match == State::None) {
        m_InMatch = false;
        return std::nullopt;
    }
    // The first frame with a real state opens a match and drops the last decision; otherwise the
    // new 0-0 would count as a moved count.
    if (!m_InMatch) {
        m_InMatch = true;
        m_Decided.reset();
        m_DecidedBattleFrames = 0;
    }
    return CheckMatch(record, *match);
}

// Leads are signed, player minus enemy, and compared by size, so 1-3 with N = 2 is decided just as
// 3-1 is.
std::optional<std::string> MatchInvariants::CheckMatch(const Snapshot& record, State state) {
    const int lead = record.player - record.enemy;
    const int leadAfterLanding = record.playerAfterLanding - record.enemyAfterLanding;
    if (std::abs(leadAfterLanding) > record.need)
        return Broken("the after-landing lead is beyond the needed lead", record, state);
    if (std::abs(lead) > record.need)
        return Broken("the shown lead is beyond the needed lead", record, state);
    const bool allShown =
        record.player == record.playerAfterLanding && record.enemy == record.enemyAfterLanding;
    // At 0-2 shown with 1-2 after landing the lead is N, but a landing is still open and could
    // make it 1-2, so nothing is decided yet.
    const bool decided = std::abs(lead) == record.need && allShown;
    if (record.isFinishBattle && std::abs(lead) != record.need)
        return Broken("IsFinishBattle without a shown lead of N", record, state);
    if (record.isFinishBattle && !allShown)
        return Broken("the match was decided while a counted landing was still to be shown", record, state);
    if (decided && !record.isFinishBattle)
        return Broken("the match goes on after every landing was shown at a lead of N", record, state);

    // Also catches a move that keeps the lead, such as after-landing counts going from 2-0 to 3-1.
    if (m_Decided && !SameCounts(record, *m_Decided)) {
        return Broken(fmt::format("a count moved after the match was decided at {}-{}", m_Decided->player,
                                  m_Decided->enemy),
                      record, state);
    }

    switch (state) {
        case State::FadeIn:
        case State::Countdown:
            if (!SameCounts(record, Snapshot{}))
                return Broken("the match did not begin from 0-0", record, state);
            break;
        case State::Battle:
            // The scene sees the decision in its next update at the latest.
            if (decided && ++m_DecidedBattleFrames > 1)
                return Broken("the battle went on after the match was decided", record, state);
            break;
        case State::Finish:
        case State::Result:
        case State::FadeOut:
            if (!decided) return Broken("the scene closed a match that is not decided", record, state);
            break;
        case State::None:
            break;
    }
    // Stored after the checks, so the deciding frame is the reference for later frames and not
    // compared with itself.
    if (decided && !m_Decided) m_Decided = record;
    return std::nullopt;
}

std::string MatchInvariants::Broken(std::string_view rule, const Snapshot& record,
                                    std::optional<State> match) {
    return fmt::format("{}: shown {}-{}, after landing {}-{}, needed lead {}, IsFinishBattle {}, scene {}",
                       rule, record.player, record.enemy, record.playerAfterLanding, record.enemyAfterLanding,
                       record.need, record.isFinishBattle, match ? game::EnumName(*match) : "none");
}

}  // namespace integration_test
