#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "app/MatchResult.h"

namespace app {

// The answer of a balance run: per opponent level and bot strategy, how many matches were
// played, how often the player won (with its 95 % Wilson interval), how many throws a match took
// and how long it lasted.
class BalanceTable {
public:
    // Levels and strategies in the order their rows are printed.
    BalanceTable(std::vector<std::string> levels, std::vector<std::string> strategies);

    void Add(const std::string& strategy, const MatchResult& result);
    void Print(std::ostream& out) const;

    // The 95 % Wilson score interval of a rate of `wins` in `matches`: unlike the plain
    // p ± 1.96 σ it stays inside [0, 1] and is honest at 0 and at all wins.
    [[nodiscard]] static std::pair<double, double> WilsonInterval(int wins, int matches) noexcept;

private:
    struct Cell {
        int matches = 0;
        int wins = 0;
        long playerThrows = 0;
        long opponentThrows = 0;
        double seconds = 0.0;
    };

    std::vector<std::string> m_Levels;
    std::vector<std::string> m_Strategies;
    std::vector<Cell> m_Cells;  // level-major
};

}  // namespace app
