/*
 * Adds up finished matches into one running total per level and strategy, and turns the totals
 * into rates and averages only when printing. Add finds the cell and raises its sums; Print walks
 * the same cells and divides by their match counts.
 */
#include "app/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <ostream>

#include <fmt/format.h>

namespace app {

namespace {

constexpr double kZ95 = 1.959963984540054;

}  // namespace

// The cell count is taken from the members because the parameters have been moved from by then.
// This relies on m_Cells being declared after both lists.
BalanceTable::BalanceTable(std::vector<std::string> levels, std::vector<std::string> strategies)
    : m_Levels(std::move(levels)),
      m_Strategies(std::move(strategies)),
      m_Cells(m_Levels.size() * m_Strategies.size()) {}

void BalanceTable::Add(const std::string& strategy, const MatchResult& result) {
    const auto found = std::find(m_Strategies.begin(), m_Strategies.end(), strategy);
    const int level = result.choices[0];
    // A strategy or level outside the lists has no cell, so its match is dropped silently.
    if (found == m_Strategies.end() || level < 0 || static_cast<std::size_t>(level) >= m_Levels.size())
        return;
    // With three strategies, level 2 and strategy 1 share cell 2 * 3 + 1 = 7; Print must index the
    // same way.
    Cell& cell = m_Cells[static_cast<std::size_t>(level) * m_Strategies.size() +
                         static_cast<std::size_t>(found - m_Strategies.begin())];
    ++cell.matches;
    if (result.IsWin()) ++cell.wins;
    cell.playerThrows += result.throws[MatchResult::Player];
    cell.opponentThrows += result.throws[MatchResult::Opponent];
    cell.seconds += result.seconds;
}

std::pair<double, double> BalanceTable::WilsonInterval(int wins, int matches) noexcept {
    // Without matches nothing is known about the rate, so the interval is the whole range.
    if (matches <= 0) return {0.0, 1.0};
    const double n = matches;
    const double p = wins / n;
    const double z2 = kZ95 * kZ95;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kZ95 / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // Ten wins in ten give centre 0.861 and half 0.139, so about 72.2% to 100%; the clamps catch
    // rounding past either end.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

void BalanceTable::Print(std::ostream& out) const {
    out << fmt::format("{:<10} {:<9} {:>7} {:>8} {:>17} {:>15} {:>8}\n", "level", "strategy", "matches",
                       "win rate", "95% interval", "throws (p/o)", "time");
    for (std::size_t level = 0; level < m_Levels.size(); ++level) {
        for (std::size_t strategy = 0; strategy < m_Strategies.size(); ++strategy) {
            const Cell& cell = m_Cells[level * m_Strategies.size() + strategy];
            if (cell.matches == 0) continue;
            const double n = cell.matches;
            const auto [low, high] = WilsonInterval(cell.wins, cell.matches);
            out << fmt::format("{:<10} {:<9} {:>7} {:>7.1f}% {:>17} {:>15} {:>6.1f} s\n", m_Levels[level],
                               m_Strategies[strategy], cell.matches, 100.0 * cell.wins / n,
                               fmt::format("[{:.1f}%, {:.1f}%]", 100.0 * low, 100.0 * high),
                               fmt::format("{:.2f}/{:.2f}", cell.playerThrows / n, cell.opponentThrows / n),
                               cell.seconds / n);
        }
    }
}

}  // namespace app
