/*
 * Checks that the app events SDK reports the end of its initialisation, writes one JSON line per
 * activation or event, and survives a folder it cannot write to. Most tests build a TestWorld
 * first, which supplies the data directory and the captured log, then make an SDK with default or
 * overridden options and drive it through its public calls. Results are read back from the file,
 * from a replacement line writer or from the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analytics/LocalAppEventsSdk.h"
#include "engine/core/Application.h"
#include "support/TestWorld.h"

namespace {

using engine::LocalAppEventsSdk;
using Lines = std::vector<std::string>;

Lines ReadLines(const std::filesystem::path& file) {
    Lines lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(LocalAppEventsSdkTest, InitialisationEndsWithItsCallbackEitherWay) {
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "working");
        LocalAppEventsSdk sdk({.failInitialization = fail});
        int completions = 0;
        std::vector<bool> shown;
        // Both checks follow directly, so the completion callback has to run before Init returns.
        sdk.Init([&] { ++completions; }, [&](bool isGameShown) { shown.push_back(isGameShown); });
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(sdk.IsInitialized(), !fail);
        // Reports of the game being hidden or shown reach the callback even after a failed
        // initialisation.
        sdk.SetGameShown(false);
        sdk.SetGameShown(true);
        EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    }
}

TEST(LocalAppEventsSdkTest, AppendsOneJsonLinePerActivationAndEvent) {
    testing_support::TestWorld world;
    const auto file = world.dataDir() / "appevents.jsonl";
    ASSERT_EQ(LocalAppEventsSdk::FilePath(), file);
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // SDK appends.
    std::ofstream(file) << R"({"type":"activate_app"})" << '\n';  // an earlier run's

    LocalAppEventsSdk sdk;
    sdk.ActivateApp();
    sdk.LogAppEvent("fb_mobile_level_achieved", std::nullopt, {{"fb_level", std::string("1")}});
    sdk.LogAppEvent("purchase", 2.5f, {{"item", std::string("cap")}, {"count", 3.0}});
    sdk.LogAppEvent("bare", std::nullopt, {});
    // The first line survives from before. Parameters come out in key order, "count" before
    // "item", and an absent value leaves out "value_to_sum".
    EXPECT_EQ(
        ReadLines(file),
        (Lines{
            R"({"type":"activate_app"})",
            R"({"type":"activate_app"})",
            R"({"type":"app_event","name":"fb_mobile_level_achieved","parameters":{"fb_level":"1"}})",
            R"({"type":"app_event","name":"purchase","value_to_sum":2.5,"parameters":{"count":3.0,"item":"cap"}})",
            R"({"type":"app_event","name":"bare","parameters":{}})",
        }));
}

TEST(LocalAppEventsSdkTest, LinesGoToTheirWriterInsteadOfTheFile) {
    testing_support::TestWorld world;
    // Static, so the lambda can use it without a capture; it outlives a run of the test, hence the
    // clear.
    static Lines written;
    written.clear();
    LocalAppEventsSdk sdk({.writeLine = [](const std::string& line) { written.push_back(line); }});
    sdk.ActivateApp();
    sdk.LogAppEvent("fb_mobile_level_achieved", std::nullopt, {{"fb_level", std::string("2")}});
    EXPECT_EQ(written,
              (Lines{
                  R"({"type":"activate_app"})",
                  R"({"type":"app_event","name":"fb_mobile_level_achieved","parameters":{"fb_level":"2"}})",
              }));
    EXPECT_FALSE(std::filesystem::exists(LocalAppEventsSdk::FilePath()));
}

TEST(LocalAppEventsSdkTest, UnwritableFolderIsLoggedAndTheGameGoesOn) {
    testing_support::TestWorld world;
    const auto blocker = world.dataDir() / "not-a-folder";
    std::ofstream(blocker) << "x";
    // A directory cannot be made beneath a regular file, so this path fails whatever the user's
    // permissions.
    engine::Application::SetPersistentDataPath(blocker / "flipduel");

    LocalAppEventsSdk sdk;
    sdk.ActivateApp();
    EXPECT_EQ(world.log().CountContaining("app events: cannot append to"), 1);
}

}  // namespace
