#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/SettingChoice.h"

namespace game {
class GameLevelDesignParam;
}

namespace app {

// The setting-screen choices the command line asks for, read against the rule book: what the bot
// is to choose before each match.
class ChoicePlan {
public:
    // Null with one line in `error` when a flag names no choice.
    [[nodiscard]] static std::optional<ChoicePlan> FromOptions(const CommandLine& options,
                                                               const game::GameLevelDesignParam& rules,
                                                               std::string& error);

    // No choice flag given: the bot plays the screen as it comes.
    [[nodiscard]] bool empty() const noexcept;
    [[nodiscard]] const SettingRows& rows() const noexcept { return m_Rows; }
    [[nodiscard]] const std::array<SettingChoice, 4>& choices() const noexcept { return m_Choices; }

    // The targets for one match: each row given a choice goes to it, a "random" one to a choice
    // drawn from `pickState`. `pickedAtRandom` tells which were drawn. Rows left to the screen
    // are not touched.
    [[nodiscard]] std::vector<AutoplayBot::SettingTarget> Targets(std::uint64_t& pickState,
                                                                  std::array<bool, 4>& pickedAtRandom) const;

private:
    SettingRows m_Rows;
    std::array<SettingChoice, 4> m_Choices;
};

// The generator of picks and seeds: SplitMix64, which turns neighbouring states into unrelated
// numbers, so that match k and k + 1 share nothing.
[[nodiscard]] std::uint64_t NextRandom(std::uint64_t& state) noexcept;
// The seed of a balance run's match `index` (from 0), from the run's seed.
[[nodiscard]] std::uint64_t MatchSeed(std::uint64_t runSeed, std::uint64_t index) noexcept;

}  // namespace app
