/*
 * Hands argument lists straight to app::ParseCommandLine and checks the ParseResult that comes
 * back; no game is started and the tests share no state. A result either holds options or leaves
 * them empty with an exit code and a message, so the tests for accepted flags assert that options
 * is set before reading through it. Accepted flags and defaults come first, then the choices that
 * turn a run into a balance run, then the two ways of ending without options: help and version
 * with code 0, bad flags with code 2.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, ReadsTheOptions) {
    // The list starts at the first flag, without the program's name, and a flag's value may be an
    // element of its own.
    const app::ParseResult r = app::ParseCommandLine(
        {"--headless", "--data-dir", "/tmp/d", "--seed", "42", "--frames", "10", "--log-level", "info"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->frames, 10);
    EXPECT_EQ(r.options->logLevel, "info");
    // None of the flags behind these last checks was given, so they pin the defaults.
    EXPECT_FALSE(r.options->deleteSaveData);
    EXPECT_EQ(r.options->appEvents, "ok");
    EXPECT_FALSE(r.options->screenshot);
    EXPECT_EQ(r.options->windowWidth, 540);
    EXPECT_EQ(r.options->windowHeight, 960);
    const app::ParseResult windowed = app::ParseCommandLine(
        {"--window", "720x1280", "--screenshot", "/tmp/s.png", "--fullscreen", "--notch"});
    ASSERT_TRUE(windowed.options);
    EXPECT_EQ(windowed.options->windowWidth, 720);
    EXPECT_EQ(windowed.options->windowHeight, 1280);
    EXPECT_EQ(windowed.options->screenshot, "/tmp/s.png");
    EXPECT_TRUE(windowed.options->fullscreen);
    EXPECT_TRUE(windowed.options->notch);
    EXPECT_TRUE(windowed.options->screenshotsAt.empty());
    // Repeatable, kept in the order given; the file name may hold colons of its own.
    const app::ParseResult timed =
        app::ParseCommandLine({"--screenshot-at", "90:/tmp/b.png", "--screenshot-at", "12:/tmp/a:1.png"});
    ASSERT_TRUE(timed.options);
    // Asserted rather than expected, because the indexing below would read past the end of a
    // shorter vector.
    ASSERT_EQ(timed.options->screenshotsAt.size(), 2u);
    EXPECT_EQ(timed.options->screenshotsAt[0].frame, 90);
    EXPECT_EQ(timed.options->screenshotsAt[0].file, "/tmp/b.png");
    // The split is at the first colon: "12:/tmp/a:1.png" gives frame 12 and "/tmp/a:1.png".
    // Splitting at the last one would leave "12:/tmp/a" where the frame number belongs.
    EXPECT_EQ(timed.options->screenshotsAt[1].frame, 12);
    EXPECT_EQ(timed.options->screenshotsAt[1].file, "/tmp/a:1.png");
    // A value may also be joined to its flag with an equals sign.
    const app::ParseResult failing = app::ParseCommandLine({"--app-events=fail"});
    ASSERT_TRUE(failing.options);
    EXPECT_EQ(failing.options->appEvents, "fail");
}

TEST(CommandLineTest, ReadsWhoPlaysHowManyMatchesAndWhereTheGameStarts) {
    const app::ParseResult plain = app::ParseCommandLine({"--headless"});
    ASSERT_TRUE(plain.options);
    EXPECT_TRUE(plain.options->autoplay.empty()) << "nobody plays unless asked";
    // 0 stands for a count that was not given.
    EXPECT_EQ(plain.options->matches, 0);
    EXPECT_EQ(plain.options->startScene, "Boot");
    EXPECT_FALSE(plain.options->exitWhenInteractive);
    const app::ParseResult r = app::ParseCommandLine(
        {"--autoplay=random", "--matches", "3", "--start-scene=Debug", "--exit-when-interactive"});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->autoplay, "random");
    EXPECT_EQ(r.options->matches, 3);
    EXPECT_EQ(r.options->startScene, "Debug");
    EXPECT_TRUE(r.options->exitWhenInteractive);
}

TEST(CommandLineTest, ReadsTheChoicesAndWhatMakesABalanceRun) {
    // Each row pairs an argument list with what the parser must keep from it; an empty choice
    // means that its flag was not given.
    const struct {
        std::vector<std::string> args;
        std::array<const char*, 4> choices;  // level, lead, bottle, water as kept
        // "all" expands to perfect, random, miss in that order, while a typed list keeps its own
        // order, as "miss,perfect" shows.
        std::vector<std::string> strategies;
        // True in the rows where a choice spans all its values or several strategies play; false
        // in the one with a single strategy and single values.
        bool balance;
    } cases[] = {
        {{"--autoplay=perfect", "--level", "Hard", "--water", "#2"},
         {"Hard", "", "", "#2"},
         {"perfect"},
         false},
        {{"--headless", "--autoplay=miss", "--lead", "ALL"}, {"", "ALL", "", ""}, {"miss"}, true},
        // --sweep gives "all" to every choice not given.
        {{"--headless", "--autoplay=random", "--sweep", "--bottle", "150 ml"},
         {"all", "all", "150 ml", "all"},
         {"random"},
         true},
        {{"--headless", "--autoplay=all"}, {"", "", "", ""}, {"perfect", "random", "miss"}, true},
        {{"--headless", "--autoplay=miss,perfect", "--jobs", "3"},
         {"", "", "", ""},
         {"miss", "perfect"},
         true},
    };
    for (const auto& c : cases) {
        // The last argument differs from row to row, so it is enough to tell which one failed.
        SCOPED_TRACE(c.args.back());
        const app::ParseResult r = app::ParseCommandLine(c.args);
        // A failure here leaves the whole test, so the rows after it are not tried.
        ASSERT_TRUE(r.options) << r.message;
        // Choices are kept as typed: "ALL" stays in capitals and "#2" is not turned into the value
        // it points at.
        EXPECT_EQ(r.options->level, c.choices[0]);
        EXPECT_EQ(r.options->lead, c.choices[1]);
        EXPECT_EQ(r.options->bottle, c.choices[2]);
        EXPECT_EQ(r.options->water, c.choices[3]);
        EXPECT_EQ(r.options->strategies, c.strategies);
        EXPECT_EQ(r.options->IsBalanceRun(), c.balance);
    }
}

TEST(CommandLineTest, HelpAndVersionExitCleanly) {
    const app::ParseResult help = app::ParseCommandLine({"--help"});
    EXPECT_FALSE(help.options);
    // With options empty in both cases, the exit code is what tells a request for help from a bad
    // flag.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--delete-save-data"), std::string::npos);
    const app::ParseResult version = app::ParseCommandLine({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(version.message.rfind("flipduel ", 0), 0u) << version.message;
}

TEST(CommandLineTest, BadFlagsExitWithAMessageNamingThem) {
    // The rows cover an unknown flag, missing values, text where a number belongs, and numbers out
    // of range, such as a window 0 wide or a screenshot at frame 0.
    const struct {
        std::vector<std::string> args;
        const char* named;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "many"}, "--frames"},
        {{"--seed", "x"}, "--seed"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--assets", "/no/such/folder"}, "--assets"},
        {{"--data-dir"}, "--data-dir"},
        {{"--app-events", "maybe"}, "--app-events"},
        {{"--window", "540"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x960x2"}, "--window"},
        {{"--screenshot"}, "--screenshot"},
        {{"--screenshot-at", "0:/tmp/a.png"}, "--screenshot-at"},
        {{"--screenshot-at", "/tmp/a.png"}, "--screenshot-at"},
        {{"--screenshot-at", "10:"}, "--screenshot-at"},
        {{"--autoplay", "best"}, "--autoplay"},
        {{"--matches", "-1"}, "--matches"},
        {{"--start-scene", "MainGame"}, "--start-scene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const app::ParseResult r = app::ParseCommandLine(c.args);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 2);
        // Only the flag's name is required, so the wording of a message can change freely.
        EXPECT_NE(r.message.find(c.named), std::string::npos) << r.message;
    }
}

}  // namespace
