// The choice flags, played on the setting screen: each flag's text is read against the rule book
// and the bot steps the rows with their arrows until the screen shows the choice asked for.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "app/AutoplayBot.h"
#include "app/ChoicePlan.h"
#include "app/CommandLine.h"
#include "game/scenes/GameSettingScene.h"
#include "game/scenes/GameSettingUI.h"
#include "game/scenes/UISelector.h"

namespace {

using integration_test::GameWorld;
using SettingState = game::GameSettingScene::State;

// What each row of the setting screen shows, by title.
std::array<std::string, 4> ShownChoices() {
    std::array<std::string, 4> shown;
    const auto* list = engine::FindObjectOfType<game::GameSettingUI>();
    if (list == nullptr || !list->m_SelectorParent) return shown;
    const char* titles[] = {"Level", "Count", "PetBottle", "Water"};
    for (const engine::Transform* child : list->m_SelectorParent->children()) {
        const auto* row = child->gameObject().GetComponent<game::UISelector>();
        if (row == nullptr || !row->m_TitleText || !row->m_ContentText) continue;
        for (std::size_t i = 0; i < 4; ++i) {
            if (row->m_TitleText->text() == titles[i]) shown[i] = row->m_ContentText->text();
        }
    }
    return shown;
}

TEST(SettingChoiceTest, TheBotClicksTheArrowsUntilTheScreenShowsTheChoiceAsked) {
    const char* kAnyLevel = "(any level)";
    const struct {
        std::vector<std::string> flags;
        std::array<const char*, 4> shown;  // Level, Count, PetBottle, Water after the bot's clicks
        const char* error = nullptr;       // or the one line that refuses the flag
    } rows[] = {
        {{}, {"Easy", "2", "150 ml", "50%"}},
        {{"--level", "Hard", "--lead", "3", "--bottle", "2000 ml", "--water", "70%"},
         {"Hard", "3", "2000 ml", "70%"}},
        // Any case, spaces optional.
        {{"--level", "hard", "--bottle", "2000ML"}, {"Hard", "2", "2000 ml", "50%"}},
        {{"--level", "NORMAL", "--water", "10 %"}, {"Normal", "2", "150 ml", "10%"}},
        // Positions counted from 1; the shorter way round is taken either side.
        {{"--level", "#3", "--lead", "#2", "--water", "#1"}, {"Hard", "3", "150 ml", "10%"}},
        {{"--water", "#9"}, {"Easy", "2", "150 ml", "90%"}},
        // The water row's own "Random" is a choice of the game's.
        {{"--water", "random"}, {"Easy", "2", "150 ml", "Random"}},
        // Elsewhere "random" is a pick of the bot's.
        {{"--level", "random"}, {kAnyLevel, "2", "150 ml", "50%"}},
        // A text or position the row does not have: the line lists what it has. ("all" plays every
        // choice in turn, a balance run: BalanceRunTest.)
        {{"--level", "Impossible"},
         {},
         "flipduel: --level: no choice is called \"Impossible\"; the choices are Easy, Normal, Hard, #1 to "
         "#3, "
         "random or all"},
        {{"--lead", "4"},
         {},
         "flipduel: --lead: no choice is called \"4\"; the choices are 2, 3, #1 to #2, random or all"},
        {{"--water", "#11"},
         {},
         "flipduel: --water: no choice is called \"#11\"; the choices are 10%, 20%, 30%, 40%, 50%, 60%, 70%, "
         "80%, "
         "90%, Random, #1 to #10, random or all"},
        {{"--bottle", "2 l"},
         {},
         "flipduel: --bottle: no choice is called \"2 l\"; the choices are 150 ml, 2000 ml,"},
    };
    for (const auto& row : rows) {
        std::string trace;
        for (const std::string& flag : row.flags) trace += flag + " ";
        SCOPED_TRACE(trace);
        std::vector<std::string> args = {"--headless", "--autoplay=perfect", "--seed", "4"};
        args.insert(args.end(), row.flags.begin(), row.flags.end());
        const app::ParseResult parsed = app::ParseCommandLine(args);
        ASSERT_TRUE(parsed.options) << parsed.message;

        GameWorld game;
        std::string error;
        const std::optional<app::ChoicePlan> plan =
            app::ChoicePlan::FromOptions(*parsed.options, game.assets.gameLevelDesignParam(), error);
        if (row.error != nullptr) {
            EXPECT_FALSE(plan);
            EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
            continue;
        }
        ASSERT_TRUE(plan) << error;
        app::AutoplayBot bot(app::AutoplayBot::Strategy::Perfect);
        std::array<bool, 4> picked{};
        std::uint64_t pickState = 4;
        if (!plan->empty()) bot.SetSettingChoices([&] { return plan->Targets(pickState, picked); });
        game.Open("Boot");
        const auto leaving = [] {
            const auto* scene = engine::FindObjectOfType<game::GameSettingScene>();
            return scene != nullptr && scene->CurrState() == SettingState::FadeOut;
        };
        ASSERT_TRUE(game.PlayUntil(bot, leaving, 2000)) << bot.settingError();
        EXPECT_EQ(bot.settingError(), "");
        const std::array<std::string, 4> shown = ShownChoices();
        for (std::size_t i = 0; i < 4; ++i) {
            if (row.shown[i] == kAnyLevel) {
                EXPECT_TRUE(picked[i]);
                const auto& levels = plan->rows()[i].texts;
                EXPECT_NE(std::find(levels.begin(), levels.end(), shown[i]), levels.end()) << shown[i];
            } else {
                EXPECT_EQ(shown[i], row.shown[i]) << plan->rows()[i].title;
            }
        }
        // Start applies what the screen shows.
        EXPECT_EQ(plan->rows()[0].texts.at(static_cast<std::size_t>(game.record.EnemyLevelIdx())), shown[0]);
        EXPECT_EQ(plan->rows()[3].texts.at(static_cast<std::size_t>(game.record.WaterIdx())), shown[3]);
    }
}

// A row whose screen text is none of the choices the bot was told stops it with a reason,
// before start is pressed.
TEST(SettingChoiceTest, ARowThatShowsNoneOfItsChoicesStopsTheBot) {
    GameWorld game;
    app::AutoplayBot bot(app::AutoplayBot::Strategy::Perfect);
    bot.SetSettingChoices([] {
        return std::vector<app::AutoplayBot::SettingTarget>{{"Level", {"Weak", "Strong"}, 1}};
    });
    game.Open("Boot");
    EXPECT_TRUE(game.PlayUntil(
        bot, [&] { return !bot.settingError().empty(); }, 600));
    EXPECT_EQ(bot.settingError(), "the row \"Level\" shows \"Easy\", which is none of its choices");
    EXPECT_EQ(game.ActiveScene(), "GameSetting");
}

}  // namespace
