/*
 * Runs the app's headless entry point inside the test process and judges it by what a caller could
 * see: the exit code, the two text streams and the files left in the data folder. Each test first
 * makes a DataDir, so the persistent data path points at an empty folder before RunGame enters the
 * app, and the folder has to outlive both the run and the checks that look into it. Two tests let
 * a bot play with options from Autoplay; the other two fill in a CommandLine themselves.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Application.h"
#include "game/data/SaveData.h"

namespace {

// A private, empty data folder for one run of the app.
class DataDir {
public:
    explicit DataDir(const char* name)
        : m_Path(std::filesystem::temp_directory_path() /
                 (std::string("flipduel-") + name + "-" + std::to_string(::getpid()))) {
        // Empties a folder that an earlier process with the same id may have left, so old saves
        // cannot count in this run.
        Clear();
        engine::Application::SetPersistentDataPath(m_Path);
    }
    ~DataDir() {
        // The engine is pointed elsewhere before the folder goes, so nothing that runs later is
        // left with a deleted path.
        engine::Application::ResetPersistentDataPath();
        std::filesystem::remove_all(m_Path);
    }
    // A copy would delete the folder in its destructor while the original still uses it.
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    void Clear() const {
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    [[nodiscard]] std::filesystem::path operator/(const char* file) const { return m_Path / file; }

private:
    std::filesystem::path m_Path;
};

struct RunOutput {
    int exitCode = 0;
    std::string out;
    std::string err;

    // Picks the match reports by their prefix. The closing summary, such as "ran 5 frames, 0
    // matches finished", starts differently and is left out.
    [[nodiscard]] std::vector<std::string> MatchLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("match ")) lines.push_back(line);
        }
        return lines;
    }
};

// Takes the options by value, so forcing headless mode and the asset folder leaves the caller's
// copy as it was.
RunOutput RunGame(app::CommandLine options) {
    options.headless = true;
    options.assetDir = FLIPDUEL_ASSET_DIR;
    std::ostringstream out;
    std::ostringstream err;
    RunOutput run;
    run.exitCode = app::RunHeadless(options, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

app::CommandLine Autoplay(const char* strategy, int matches, std::uint64_t seed) {
    app::CommandLine options;
    options.autoplay = strategy;
    options.matches = matches;
    options.seed = seed;
    return options;
}

TEST(HeadlessGameTest, TheBotPlaysMatchAfterMatchFromBootAndEachIsReportedOnItsLine) {
    const struct {
        const char* strategy;
        const char* outcome;
        int savedWins;  // none saved means no save file at all
    } cases[] = {{"perfect", "won", 2}, {"miss", "lost", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        // Made anew for each strategy: the wins saved by "perfect" must not be found by "miss",
        // which expects no save file.
        const DataDir data("headless-chain");
        const RunOutput run = RunGame(Autoplay(c.strategy, 2, 5));
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::vector<std::string> lines = run.MatchLines();
        ASSERT_EQ(lines.size(), 2u) << run.out;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Matches are numbered from 1, so i = 1 in the first case asks for "match 2: player
            // won ".
            const std::string head = "match " + std::to_string(i + 1) + ": player " + c.outcome + " ";
            EXPECT_TRUE(lines[i].starts_with(head)) << lines[i];
            EXPECT_NE(lines[i].find(" (level Easy, lead 2, 150 ml, 50%) throws "), std::string::npos)
                << lines[i];
        }
        EXPECT_NE(run.out.find("2 matches finished"), std::string::npos) << run.out;

        const std::filesystem::path file = data / "savedata.json";
        if (c.savedWins == 0) {
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        const game::SaveData saved = game::SaveData::FromJson(text.str());
        EXPECT_EQ(saved.stage_clear_count, c.savedWins);
        // Both wins fall on level 0, so its count equals the total of 2.
        EXPECT_EQ(saved.GetClearCount(0), c.savedWins);
    }
}

TEST(HeadlessGameTest, TwoRunsWithTheSameSeedPlayTheSameMatchesInTheSameFrames) {
    const DataDir data("headless-seeded");
    const RunOutput first = RunGame(Autoplay("random", 2, 11));
    // The second run has to start without the first one's files, or the two would not begin alike.
    data.Clear();
    const RunOutput second = RunGame(Autoplay("random", 2, 11));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Keeps two equally empty outputs from passing as the same play.
    EXPECT_EQ(first.MatchLines().size(), 2u) << first.out;
    EXPECT_EQ(second.out, first.out) << "match lines and the frame count alike";
}

TEST(HeadlessGameTest, TheDebugEntryLeadsToTheSettingScreenWithoutStartingTheAnalytics) {
    const DataDir data("headless-debug");
    // Chosen before the run, because the check for appevents.jsonl at the end depends on it.
    engine::Analytics::UseLocalAppEvents();
    app::CommandLine options;
    options.startScene = "Debug";
    options.frames = 5;
    const RunOutput run = RunGame(options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("ran 5 frames, 0 matches finished, scene GameSetting"), std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(data / "appevents.jsonl"));
}

TEST(HeadlessGameTest, MatchesThatDoNotFinishWithinTheFramesFailTheRun) {
    const DataDir data("headless-short");
    app::CommandLine options;  // nobody plays
    options.matches = 1;
    options.frames = 120;
    const RunOutput run = RunGame(options);
    // An unfinished run has its own exit code, apart from the 0 of a completed one.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("only 0 of 1 matches finished within 120 frames"), std::string::npos) << run.err;
}

}  // namespace
