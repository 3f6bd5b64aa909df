/*
 * Turns the four choice flags into per-match targets for the bot, and supplies the random numbers
 * behind picks and seeds. FromOptions parses each flag against its row once; Targets then resolves
 * the stored choices for each match, advancing the caller's generator state as it draws.
 */
#include "app/ChoicePlan.h"

#include <cstddef>
#include <string_view>

namespace app {

std::uint64_t NextRandom(std::uint64_t& state) noexcept {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The index is scrambled before the xor: used raw, run seed 4 with match 1 and run seed 5 with
// match 0 would both start from 5. NextRandom advances only the local copy of index.
std::uint64_t MatchSeed(std::uint64_t runSeed, std::uint64_t index) noexcept {
    std::uint64_t state = runSeed ^ NextRandom(index);
    return NextRandom(state);
}

std::optional<ChoicePlan> ChoicePlan::FromOptions(const CommandLine& options,
                                                  const game::GameLevelDesignParam& rules,
                                                  std::string& error) {
    ChoicePlan plan;
    plan.m_Rows = SettingRowsOf(rules);
    // Position ties a flag to its row, so this order must match that of the setting rows.
    const std::array<const std::string*, 4> given = {&options.level, &options.lead, &options.bottle,
                                                     &options.water};
    for (std::size_t row = 0; row < given.size(); ++row) {
        if (given[row]->empty()) continue;
        std::optional<SettingChoice> choice = SettingChoice::Parse(plan.m_Rows[row], *given[row], error);
        if (!choice) return std::nullopt;
        plan.m_Choices[row] = *choice;
    }
    return plan;
}

bool ChoicePlan::empty() const noexcept {
    for (const SettingChoice& choice : m_Choices) {
        if (choice.kind() != SettingChoice::Kind::Screen) return false;
    }
    return true;
}

std::vector<AutoplayBot::SettingTarget> ChoicePlan::Targets(std::uint64_t& pickState,
                                                            std::array<bool, 4>& pickedAtRandom) const {
    std::vector<AutoplayBot::SettingTarget> targets;
    pickedAtRandom = {};
    for (std::size_t row = 0; row < m_Rows.size(); ++row) {
        const SettingChoice& choice = m_Choices[row];
        int index = 0;
        switch (choice.kind()) {
            case SettingChoice::Kind::Screen:
            case SettingChoice::Kind::All:  // a balance run makes each match's choice one
                // Continues the row loop, not just the switch, so no target is added for this row.
                continue;
            case SettingChoice::Kind::One:
                index = choice.indices().front();
                break;
            case SettingChoice::Kind::Random:
                // The remainder keeps the index inside the row: with 5 texts, a draw of 12 picks
                // index 2. Each random row takes one draw, in row order, so the same starting
                // state repeats the same picks.
                index = static_cast<int>(NextRandom(pickState) % m_Rows[row].texts.size());
                pickedAtRandom[row] = true;
                break;
        }
        targets.push_back({m_Rows[row].title, m_Rows[row].texts, index});
    }
    return targets;
}

}  // namespace app
