/*
 * Checks how a browser address's query becomes program arguments, and which arguments are turned
 * away there. Queries are first compared with the exact argument lists they must give. Some are
 * then run through the command-line parser next to hand-written flags, so that both routes must
 * agree on options, exit code and message. The last test gives argument lists straight to the
 * refusal check, with no query or parser involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BrowserArguments.h"
#include "app/CommandLine.h"

namespace {

using Args = std::vector<std::string>;

TEST(BrowserArgumentsTest, TheQueryIsTheCommandLine) {
    struct Case {
        const char* query;
        Args arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?autoplay=perfect&seed=1", {"--autoplay=perfect", "--seed=1"}},
        // Without the '?', as a page may hand it over.
        {"matches=2", {"--matches=2"}},
        // A key alone is a flag; an empty value stays one.
        {"?notch&level=", {"--notch", "--level="}},
        // Browsers encode spaces as '+' or %20, and '%' itself as %25.
        {"?bottle=2000+ml&water=70%25&lead=%233", {"--bottle=2000 ml", "--water=70%", "--lead=#3"}},
        {"?log%2Dlevel=info", {"--log-level=info"}},
        // Only the first '=' splits; an escape that is not one stays as written.
        {"?level=a=b&water=50%&bottle=%zz1", {"--level=a=b", "--water=50%", "--bottle=%zz1"}},
        {"?&&seed=3&", {"--seed=3"}},
    };
    // Whole vectors are compared, so count and order matter too: "?&&seed=3&" must give exactly
    // one argument, with nothing for the empty pieces around the '&'s.
    for (const Case& c : cases) EXPECT_EQ(app::UrlQueryToArguments(c.query), c.arguments) << c.query;
}

// The address goes through the command line's own parser: the same options, the same refusals.
TEST(BrowserArgumentsTest, TheAddressMeansWhatTheFlagsMean) {
    const app::ParseResult fromUrl = app::ParseCommandLine(
        app::UrlQueryToArguments("?autoplay=perfect&seed=1&matches=1&level=Hard&log-level=info"));
    // Most values stand apart from their flags here, while the query gives "--seed=1" in one
    // piece, so the parser has to take both spellings alike.
    const app::ParseResult fromFlags = app::ParseCommandLine(
        {"--autoplay=perfect", "--seed", "1", "--matches", "1", "--level", "Hard", "--log-level", "info"});
    // The checks below dereference both options, so a failed parse has to end the test here.
    ASSERT_TRUE(fromUrl.options) << fromUrl.message;
    ASSERT_TRUE(fromFlags.options);
    EXPECT_EQ(fromUrl.options->autoplay, "perfect");
    EXPECT_EQ(fromUrl.options->seed, 1u);
    EXPECT_EQ(fromUrl.options->matches, 1);
    EXPECT_EQ(fromUrl.options->level, fromFlags.options->level);
    EXPECT_EQ(fromUrl.options->logLevel, "info");

    const app::ParseResult badUrl = app::ParseCommandLine(app::UrlQueryToArguments("?seed=abc"));
    const app::ParseResult badFlag = app::ParseCommandLine({"--seed", "abc"});
    EXPECT_EQ(badUrl.exitCode, 2);
    // The same text is required although one side parsed "--seed=abc" and the other "--seed"
    // followed by "abc".
    EXPECT_EQ(badUrl.message, badFlag.message);
    EXPECT_NE(badUrl.message.find("--seed"), std::string::npos) << badUrl.message;
    // A flag that takes a value, given none.
    EXPECT_EQ(app::ParseCommandLine(app::UrlQueryToArguments("?seed")).exitCode, 2);
}

TEST(BrowserArgumentsTest, WhatNeedsTheDesktopIsRefusedByName) {
    struct Case {
        Args arguments;
        const char* named;  // null: accepted
    };
    // Some flags are refused only for certain values: "--level=Hard" passes in the first row,
    // while "--level=ALL" is refused, capitals included.
    const Case cases[] = {
        {{"--autoplay=perfect", "--seed=1", "--matches=1", "--level=Hard", "--notch", "--log-level=info"},
         nullptr},
        {{"--frames=100", "--start-scene=Debug", "--tuning-panel", "--exit-when-interactive"}, nullptr},
        {{"--seed=1", "--headless"}, "--headless"},
        {{"--window=720x1280"}, "--window"},
        {{"--screenshot=a.png"}, "--screenshot"},
        {{"--screenshot-at=10:a.png"}, "--screenshot-at"},
        {{"--key-screens=/tmp"}, "--key-screens"},
        {{"--record=run.txt"}, "--record"},
        {{"--replay=run.txt"}, "--replay"},
        {{"--data-dir=/tmp"}, "--data-dir"},
        {{"--assets=/tmp"}, "--assets"},
        {{"--watch-assets"}, "--watch-assets"},
        // Balance runs, however asked for.
        {{"--autoplay=perfect", "--sweep"}, "--sweep"},
        {{"--autoplay=all"}, "--autoplay"},
        {{"--autoplay=perfect,miss"}, "--autoplay"},
        {{"--autoplay=perfect", "--level=ALL"}, "--level"},
        {{"--autoplay=perfect", "--water=all"}, "--water"},
        {{"--jobs=2"}, "--jobs"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> refusal = app::RefuseOutsideBrowser(c.arguments);
        if (c.named == nullptr) {
            // The message is evaluated only when the check fails, so an empty refusal is not
            // dereferenced.
            EXPECT_FALSE(refusal) << *refusal;
            continue;
        }
        ASSERT_TRUE(refusal) << c.named;
        // The space after the name makes it match whole: a refusal naming "--screenshot-at" would
        // not pass for "--screenshot".
        EXPECT_TRUE(refusal->starts_with(std::string("flipduel: ") + c.named + " ")) << *refusal;
        EXPECT_EQ(refusal->find('\n'), std::string::npos) << *refusal;
    }
}

}  // namespace
