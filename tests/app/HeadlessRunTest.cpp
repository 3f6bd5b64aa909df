/*
 * Calls app::RunHeadless inside the test's own process, with string streams in place of the
 * console, and checks the exit code, the printed text, the match results and the save file. Each
 * test points the application's data path at a fresh folder before the run, so that the save lands
 * there, and resets the path afterwards so that the next test does not inherit it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/Application.h"
#include "engine/core/LogCapture.h"
#include "game/data/SaveData.h"
#include "support/TestFiles.h"

namespace {

using testing_support::FreshTempFolder;

TEST(HeadlessRunTest, ShippedAssetsLoadAndTheServicesStart) {
    const auto data = FreshTempFolder("flipduel-headless-ok");
    engine::Application::SetPersistentDataPath(data);
    // Filled in by hand rather than parsed, so the asset folder has to be named here.
    app::CommandLine options;
    options.headless = true;
    options.assetDir = FLIPDUEL_ASSET_DIR;
    // Nobody plays and no match count is set, so this count is what ends the run.
    options.frames = 3;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::RunHeadless(options, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("GameLevelDesignParam.json"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("MotionParam.json"), std::string::npos);
    EXPECT_NE(out.str().find("save data: "), std::string::npos);
    EXPECT_NE(out.str().find("ran 3 frames"), std::string::npos);
    engine::Application::ResetPersistentDataPath();
    std::filesystem::remove_all(data);
}

// The run stops on the tick that leaves the setting screen ready for a press, and says which.
TEST(HeadlessRunTest, ExitWhenInteractiveStopsAtTheSettingScreen) {
    const auto data = FreshTempFolder("flipduel-headless-interactive");
    engine::Application::SetPersistentDataPath(data);
    app::CommandLine options;
    options.headless = true;
    options.assetDir = FLIPDUEL_ASSET_DIR;
    options.exitWhenInteractive = true;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(app::RunHeadless(options, out, err), 0) << err.str();
    // Searched for as one piece, which also pins that the summary follows directly on the
    // interactive line.
    EXPECT_NE(
        out.str().find("interactive after 2 ticks\nran 2 frames, 0 matches finished, scene GameSetting"),
        std::string::npos)
        << out.str();
    engine::Application::ResetPersistentDataPath();
    std::filesystem::remove_all(data);
}

// The choice flags play the match they name: the line says so, and the won match is saved
// against its level.
TEST(HeadlessRunTest, TheChoiceFlagsPlayTheMatchTheyName) {
    const auto data = FreshTempFolder("flipduel-headless-choices");
    const app::ParseResult parsed =
        app::ParseCommandLine({"--headless", "--autoplay=perfect", "--matches", "1", "--seed", "5", "--level",
                               "Hard", "--lead", "3", "--bottle", "2000 ml", "--water", "70%"});
    ASSERT_TRUE(parsed.options) << parsed.message;
    engine::Application::SetPersistentDataPath(data);
    std::ostringstream out;
    std::ostringstream err;
    // The optional fourth argument collects the results as data, so the counts need not be read
    // out of the text.
    std::vector<app::MatchResult> results;
    EXPECT_EQ(app::RunHeadless(*parsed.options, out, err, &results), 0) << err.str();
    engine::Application::ResetPersistentDataPath();
    // The choices and the winner are fixed; scores, counts and time are left as any digits, so a
    // change in play does not break the pattern.
    EXPECT_TRUE(
        std::regex_search(out.str(), std::regex(R"(match 1: player won \d+-\d+ \(level Hard, lead 3, )"
                                                R"(2000 ml, 70%\) throws \d+/\d+, upright \d+/\d+, )"
                                                R"(cap \d+/\d+, fallen \d+/\d+, \d+\.\d s\n)")))
        << out.str();
    ASSERT_EQ(results.size(), 1u);
    const app::MatchResult& match = results[0];
    // Every point came from a landing; a side throws at least once per landing it shows.
    using R = app::MatchResult;
    // An upright landing is worth 1 point, one on the cap 2 and a fallen one nothing: 3 upright
    // and 1 on the cap make 5.
    EXPECT_EQ(match.landings[R::Player][R::Upright] + 2 * match.landings[R::Player][R::Cap],
              match.scores[R::Player]);
    for (const R::Side side : {R::Player, R::Opponent}) {
        const int landed =
            match.landings[side][R::Upright] + match.landings[side][R::Cap] + match.landings[side][R::Fallen];
        // With 7 bottles landed, a side may have thrown 7 or 8 times.
        EXPECT_GE(match.throws[side], landed);
        EXPECT_LE(match.throws[side], landed + 1) << "at most one bottle still in the air at the end";
    }
    EXPECT_GT(match.seconds, 1.0);
    // Read from the file on disk, which shows that the win was really written; the data path is
    // already reset, so the folder is named directly.
    const game::SaveData save = game::SaveData::FromJson(testing_support::ReadFile(data / "savedata.json"));
    EXPECT_EQ(save.stage_clear_count, 1);
    // Levels count from 0, and the win must be booked against the level played and not against the
    // first.
    EXPECT_EQ(save.GetClearCount(2), 1) << "Hard is the third level";
    EXPECT_EQ(save.GetClearCount(0), 0);
    std::filesystem::remove_all(data);
}

}  // namespace
