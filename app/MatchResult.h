#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace game {
class GameLevelDesignParam;
}

namespace app {

// What happened in one finished match, as the match record and the bottles showed it.
struct MatchResult {
    // The kinds a landing ends in: standing, standing on the cap, fallen.
    enum Landing { Upright, Cap, Fallen, kLandingKinds };
    enum Side { Player, Opponent, kSides };

    // The four choices, as indices into the setting screen's rows: level, lead, bottle, water.
    std::array<int, 4> choices{};
    // Which of them the bot picked at random.
    std::array<bool, 4> pickedAtRandom{};
    std::array<int, kSides> scores{};
    std::array<int, kSides> throws{};
    std::array<std::array<int, kLandingKinds>, kSides> landings{};
    // Ticks from the end of the countdown to the result screen opening.
    int battleTicks = 0;
    double seconds = 0.0;

    [[nodiscard]] bool IsWin() const noexcept { return scores[Player] > scores[Opponent]; }

    // "match 3: player won 3-1 (level Hard, lead 2, 2000 ml, random→70%) throws 5/4, upright 2/1,
    // cap 1/0, fallen 2/3, 41.2 s".
    [[nodiscard]] std::string Describe(int number, const game::GameLevelDesignParam& rules) const;
};

}  // namespace app
