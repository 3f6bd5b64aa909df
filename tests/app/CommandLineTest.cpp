#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

TEST(CommandLineTest, ReadsTheOptions) {
    const app::ParseResult r = app::ParseCommandLine(
        {"--headless", "--data-dir", "/tmp/d", "--seed", "42", "--frames", "10", "--log-level", "info"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->seed, 42u);
    EXPECT_EQ(r.options->frames, 10);
    EXPECT_EQ(r.options->logLevel, "info");
    EXPECT_FALSE(r.options->deleteSaveData);
    EXPECT_EQ(r.options->appEvents, "ok");
    const app::ParseResult failing = app::ParseCommandLine({"--app-events=fail"});
    ASSERT_TRUE(failing.options);
    EXPECT_EQ(failing.options->appEvents, "fail");
}

TEST(CommandLineTest, HelpAndVersionExitCleanly) {
    const app::ParseResult help = app::ParseCommandLine({"--help"});
    EXPECT_FALSE(help.options);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--delete-save-data"), std::string::npos);
    const app::ParseResult version = app::ParseCommandLine({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.message.rfind("flipduel ", 0), 0u) << version.message;
}

TEST(CommandLineTest, BadFlagsExitWithAMessageNamingThem) {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const app::ParseResult r = app::ParseCommandLine(c.args);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.message.find(c.named), std::string::npos) << r.message;
    }
}

}  // namespace
