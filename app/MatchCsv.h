#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/MatchResult.h"

namespace app {

// A balance run's report, one row per match: its number and seed, the strategy, the four
// choices as the setting screen shows them, the winner, the scores, and per side the throws and
// the landings by kind, then the match time in game seconds.
void WriteMatchCsvHeader(std::ostream& out);
void WriteMatchCsvRow(std::ostream& out, int number, std::uint64_t seed, const std::string& strategy,
                      const game::GameLevelDesignParam& rules, const MatchResult& result);

}  // namespace app
