/*
 * Builds the one-line text for a finished match from its counts and the setting rows that the game
 * rules give. The four choices are turned into names first, then the per-side counts are joined as
 * player/opponent pairs, and one format call puts everything together.
 */
#include "app/MatchResult.h"

#include <cstddef>
#include <vector>

#include <fmt/format.h>

#include "app/SettingChoice.h"

namespace app {

std::string MatchResult::Describe(int number, const game::GameLevelDesignParam& rules) const {
    const SettingRows rows = SettingRowsOf(rules);
    std::array<std::string, 4> names;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::vector<std::string>& texts = rows[row].texts;
        const int index = choices[row];
        // An index outside the row's texts prints as its one-based number instead of reading past
        // the end: with three texts, index 3 gives "#4".
        names[row] = index >= 0 && static_cast<std::size_t>(index) < texts.size()
                         ? texts[static_cast<std::size_t>(index)]
                         : fmt::format("#{}", index + 1);
        if (pickedAtRandom[row]) names[row] = "random→" + names[row];
    }
    const auto pair = [](const std::array<int, kSides>& counts) {
        return fmt::format("{}/{}", counts[Player], counts[Opponent]);
    };
    const auto kind = [&](Landing landing) {
        return fmt::format("{}/{}", landings[Player][landing], landings[Opponent][landing]);
    };
    return fmt::format(
        "match {}: player {} {}-{} (level {}, lead {}, {}, {}) throws {}, upright {}, cap {}, "
        "fallen {}, {:.1f} s",
        number, IsWin() ? "won" : "lost", scores[Player], scores[Opponent], names[0], names[1], names[2],
        names[3], pair(throws), kind(Upright), kind(Cap), kind(Fallen), seconds);
}

}  // namespace app
