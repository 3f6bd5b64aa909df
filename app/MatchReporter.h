#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/MatchResult.h"
#include "engine/core/Ref.h"
#include "game/battle/BottleController.h"
#include "game/battle/MainGameScene.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"

namespace app {

// Watches the running scenes after each tick and writes one line for every match whose result
// screen has opened (the counts are final and a win has been saved by then), such as "match 1:
// player won 3-1 (level Easy, lead 2, 150 ml, 50%) throws 5/4, upright 2/1, cap 1/0, fallen 2/3,
// 41.2 s". Throws are counted as each side's bottle leaves the hand, landings as each is shown.
class MatchReporter {
public:
    MatchReporter(const game::GameLevelDesignParam& rules, const game::GameTemporaryParam& record,
                  std::ostream& out);
    ~MatchReporter();
    MatchReporter(const MatchReporter&) = delete;
    MatchReporter& operator=(const MatchReporter&) = delete;

    // Call after each tick.
    void Check();
    // Which choices of the coming match the bot picked at random, for its line.
    void SetPickedAtRandom(const std::array<bool, 4>& picked) noexcept { m_PickedAtRandom = picked; }

    [[nodiscard]] int finishedMatches() const noexcept { return static_cast<int>(m_Results.size()); }
    // Every line written so far, without line ends, and what each told.
    [[nodiscard]] const std::vector<std::string>& lines() const noexcept { return m_Lines; }
    [[nodiscard]] const std::vector<MatchResult>& results() const noexcept { return m_Results; }
    // The match record it reads.
    [[nodiscard]] const game::GameTemporaryParam& record() const noexcept { return m_Record; }

private:
    using LandingHandler = decltype(game::BottleController::OnLandingAction)::Handler;

    void Watch(game::MainGameScene& scene);
    void Unwatch();
    void CountLanding(MatchResult::Side side, game::BottleController::LandingType type);
    void OnPlayerLanding(game::BottleController::LandingType type) {
        CountLanding(MatchResult::Player, type);
    }
    void OnOpponentLanding(game::BottleController::LandingType type) {
        CountLanding(MatchResult::Opponent, type);
    }
    [[nodiscard]] LandingHandler HandlerFor(MatchResult::Side side) noexcept;

    const game::GameLevelDesignParam& m_Rules;
    const game::GameTemporaryParam& m_Record;
    std::ostream& m_Out;
    engine::Ref<game::MainGameScene> m_Scene;     // the match being watched
    engine::Ref<game::MainGameScene> m_Reported;  // the last match written
    std::array<engine::Ref<game::BottleController>, MatchResult::kSides> m_Bottles;
    std::array<bool, MatchResult::kSides> m_WasInHand{};
    MatchResult m_Current;  // the match being watched, so far
    std::array<bool, 4> m_PickedAtRandom{};
    std::vector<std::string> m_Lines;
    std::vector<MatchResult> m_Results;
};

}  // namespace app
