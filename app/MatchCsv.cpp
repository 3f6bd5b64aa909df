/*
 * Writes match results as comma-separated text, one line per call. The caller writes the header
 * first and then the rows, whose field order has to be kept in step with it by hand. Setting texts
 * are looked up in the rules, so these must be the ones the match was played with.
 */
#include "app/MatchCsv.h"

#include <cstddef>
#include <ostream>

#include <fmt/format.h>

#include "app/SettingChoice.h"

namespace app {

namespace {

// A field quoted when it holds a comma, a quote or a line end; quotes doubled.
std::string Field(const std::string& text) {
    // Plain text passes unchanged, while a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + '"';
}

}  // namespace

void WriteMatchCsvHeader(std::ostream& out) {
    out << "match,seed,strategy,level,lead,bottle,water,winner,player_score,opponent_score,player_throws,"
           "opponent_throws,player_upright,opponent_upright,player_cap,opponent_cap,player_fallen,"
           "opponent_fallen,seconds\n";
}

void WriteMatchCsvRow(std::ostream& out, int number, std::uint64_t seed, const std::string& strategy,
                      const game::GameLevelDesignParam& rules, const MatchResult& result) {
    const SettingRows rows = SettingRowsOf(rules);
    out << number << ',' << seed << ',' << Field(strategy);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto index = static_cast<std::size_t>(result.choices[row]);
        // The cast turns a negative choice into a huge index, so it too is written as ? instead of
        // being read out of range.
        out << ',' << Field(index < rows[row].texts.size() ? rows[row].texts[index] : "?");
    }
    using R = MatchResult;
    out << ',' << (result.IsWin() ? "player" : "opponent") << ',' << result.scores[R::Player] << ','
        << result.scores[R::Opponent] << ',' << result.throws[R::Player] << ',' << result.throws[R::Opponent];
    // Sides alternate within each kind, as in the header: upright for player then opponent, then
    // cap, then fallen.
    for (const R::Landing kind : {R::Upright, R::Cap, R::Fallen})
        out << ',' << result.landings[R::Player][kind] << ',' << result.landings[R::Opponent][kind];
    out << fmt::format(",{:.3f}\n", result.seconds);
}

}  // namespace app
