// Balance runs: every combination asked for, each match on its own seed, the same results for
// any number of worker processes, and any match replayable alone from its printed seed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/BalanceRun.h"
#include "app/BalanceTable.h"
#include "app/CommandLine.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::ReadFile;
using testing_support::FreshTempFolder;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
    return parts;
}

// A report's rows as maps from column name to field (the report quotes none of these fields).
std::vector<std::map<std::string, std::string>> ReadReport(const fs::path& file) {
    const std::vector<std::string> lines = Split(ReadFile(file), '\n');
    std::vector<std::map<std::string, std::string>> rows;
    if (lines.empty()) return rows;
    const std::vector<std::string> header = Split(lines[0], ',');
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[i], ',');
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < header.size() && c < fields.size(); ++c) row[header[c]] = fields[c];
        rows.push_back(row);
    }
    return rows;
}

struct Balance {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Balance RunBalance(std::vector<std::string> args) {
    args.insert(args.begin(), "--headless");
    const app::ParseResult parsed = app::ParseCommandLine(args);
    Balance run;
    if (!parsed.options) {
        run.exitCode = parsed.exitCode;
        run.err = parsed.message;
        return run;
    }
    EXPECT_TRUE(parsed.options->IsBalanceRun());
    std::ostringstream out;
    std::ostringstream err;
    run.exitCode = app::RunBalance(*parsed.options, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(BalanceRunTest, PerfectWinsAndMissLosesOnEveryLevel) {
    const fs::path dir = FreshTempFolder("flipduel-balance-levels");
    const fs::path report = dir / "levels.csv";
    const Balance run = RunBalance({"--autoplay=perfect,miss", "--level", "all", "--matches", "1", "--seed",
                                    "3", "--jobs", "1", "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto rows = ReadReport(report);
    ASSERT_EQ(rows.size(), 6u) << ReadFile(report);
    std::map<std::string, int> levelsSeen;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at("match"));
        ++levelsSeen[row.at("level")];
        EXPECT_EQ(row.at("winner"), row.at("strategy") == "perfect" ? "player" : "opponent");
        // Unchosen rows stay at the screen's first choices.
        EXPECT_EQ(row.at("lead"), "2");
        EXPECT_EQ(row.at("water"), "50%");
        EXPECT_GT(std::stoi(row.at("player_throws")), 0);
        EXPECT_GT(std::stoi(row.at("opponent_throws")), 0);
        EXPECT_GT(std::stod(row.at("seconds")), 0.0);
    }
    EXPECT_EQ(levelsSeen, (std::map<std::string, int>{{"Easy", 2}, {"Normal", 2}, {"Hard", 2}}));
    // The table: a row per level and strategy, all wins or none.
    for (const char* level : {"Easy", "Normal", "Hard"}) {
        EXPECT_THAT(run.out, testing::ContainsRegex(std::string(level) + " +perfect +1 +100.0% "));
        EXPECT_THAT(run.out, testing::ContainsRegex(std::string(level) + " +miss +1 +0.0% "));
    }
    // The player's save file is not the run's.
    EXPECT_FALSE(fs::exists(dir / "savedata.json"));
    fs::remove_all(dir);
}

TEST(BalanceRunTest, WilsonIntervalsAtTheEdgesAndInTheMiddle) {
    const struct {
        int wins;
        int matches;
        double low;
        double high;
    } cases[] = {
        {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0},     {5, 10, 0.2366, 0.7634},
        {1, 1, 0.2065, 1.0},  {50, 100, 0.4038, 0.5962},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wins) + " of " + std::to_string(c.matches));
        const auto [low, high] = app::BalanceTable::WilsonInterval(c.wins, c.matches);
        EXPECT_NEAR(low, c.low, 5e-4);
        EXPECT_NEAR(high, c.high, 5e-4);
    }
}

// Worker processes change nothing but the time taken; and the seed a row prints, given to a
// fresh program with that row's choices, plays the same match again.
TEST(BalanceRunTest, WorkersGiveTheSameReportAndARowReplaysAloneFromItsSeed) {
    const fs::path dir = FreshTempFolder("flipduel-balance-jobs");
    // A part of the sweep keeps the suite quick; the whole one is run by hand.
    const std::vector<std::string> sweep = {"--autoplay=random", "--level", "all",    "--water", "all",
                                            "--matches",         "1",       "--seed", "9"};
    std::vector<std::string> one = sweep;
    one.insert(one.end(), {"--jobs", "1", "--report", (dir / "one.csv").string()});
    std::vector<std::string> four = sweep;
    four.insert(four.end(), {"--jobs", "4", "--report", (dir / "four.csv").string()});
    const Balance alone = RunBalance(one);
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    const Balance shared = RunBalance(four);
    ASSERT_EQ(shared.exitCode, 0) << shared.err;
    EXPECT_THAT(shared.out, HasSubstr("with 4 jobs"));
    const std::string report = ReadFile(dir / "one.csv");
    EXPECT_EQ(Split(report, '\n').size(), 1u + 3 * 10);
    EXPECT_EQ(ReadFile(dir / "four.csv"), report);
    // Random picks its settings and its holds: the matches differ from one another.
    const auto rows = ReadReport(dir / "one.csv");
    std::map<std::string, int> scores;
    for (const auto& row : rows) ++scores[row.at("player_score") + "-" + row.at("opponent_score")];
    EXPECT_GT(scores.size(), 1u);

    // Row 17 again, alone, in a fresh process.
    const auto& row = rows.at(16);
    const std::string command =
        std::string(FLIPDUEL_EXECUTABLE) + " --headless --autoplay=random --matches 1 --seed " +
        row.at("seed") + " --level '" + row.at("level") + "' --lead '" + row.at("lead") + "' --bottle '" +
        row.at("bottle") + "' --water '" + row.at("water") + "' --data-dir " + (dir / "data").string() +
        " > " + (dir / "replay.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string replay = ReadFile(dir / "replay.txt");
    // The balance run's line for match 17, without its number and its strategy and seed.
    std::string expected;
    for (const std::string& line : Split(alone.out, '\n')) {
        if (line.rfind("match 17: ", 0) == 0) expected = line.substr(std::string("match 17: ").size());
    }
    ASSERT_NE(expected, "") << alone.out;
    expected = expected.substr(0, expected.find(", random, seed "));
    EXPECT_THAT(replay, HasSubstr("match 1: " + expected + "\n")) << replay;
    fs::remove_all(dir);
}

}  // namespace
