#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/AutoplayBot.h"
#include "app/MatchReporter.h"
#include "content/BootScenes.h"
#include "content/GameSettingScene.h"
#include "content/MainGameScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/scenes/GameSettingScene.h"
#include "integration/GameWorld.h"
#include "integration/MatchInvariants.h"

// Plays match after match headless, each strategy through every choice the setting screen offers,
// and checks the match record's rules after every frame. By default a short round plays each
// strategy once through every level, lead and bottle and every water entry; FLIPDUEL_SOAK_ROUNDS=R
// plays every combination R times per strategy, each round with its own seed.

namespace {

using Strategy = app::AutoplayBot::Strategy;
using integration_test::GameWorld;
using integration_test::MatchInvariants;

// From one result screen to the next: the fades, the setting screen, the countdown and the
// battle. The app gives a match ten minutes of game time; the longest seen took three and a half.
constexpr int kFramesPerMatchLimit = 60 * 60 * 10;
constexpr std::uint64_t kFirstSeed = 7001;

// A match's four choices, as the record keeps them.
struct Choices {
    int level = 0;
    int needIdx = 0;
    int bottle = 0;
    int water = 0;
    bool operator==(const Choices&) const = default;
};

Choices ReadChoices(const game::GameTemporaryParam& record) {
    return {record.EnemyLevelIdx(), record.NeedWinSuccessCountIdx(), record.BottleTypeIdx(),
            record.WaterIdx()};
}

void WriteChoices(game::GameTemporaryParam& record, const Choices& choices) {
    record.SetEnemyLevelIdx(choices.level);
    record.SetNeedWinSuccessCountIdx(choices.needIdx);
    record.SetBottleTypeIdx(choices.bottle);
    record.SetWaterIdx(choices.water);
}

std::string Describe(const Choices& c, const game::GameLevelDesignParam& rules) {
    const auto at = [](const auto& list, int index) -> const auto& {
        return list.at(static_cast<std::size_t>(index));
    };
    return fmt::format("level {}, lead {}, {}, water {}", at(rules.EnemyLevels(), c.level).LevelName(),
                       rules.NeedWinSuccessMin() + c.needIdx, at(rules.BottleParams(), c.bottle).BottleName(),
                       at(rules.WaterParams(), c.water).WaterName());
}

int Count(const auto& list) {
    return static_cast<int>(list.size());
}

int LeadCount(const game::GameLevelDesignParam& rules) {
    return rules.NeedWinSuccessMax() - rules.NeedWinSuccessMin() + 1;
}

std::vector<Choices> EveryCombination(const game::GameLevelDesignParam& rules) {
    std::vector<Choices> plan;
    for (int level = 0; level < Count(rules.EnemyLevels()); ++level)
        for (int needIdx = 0; needIdx < LeadCount(rules); ++needIdx)
            for (int bottle = 0; bottle < Count(rules.BottleParams()); ++bottle)
                for (int water = 0; water < Count(rules.WaterParams()); ++water)
                    plan.push_back({level, needIdx, bottle, water});
    return plan;
}

// Every level, lead and bottle together, each water entry at least once alongside; `shift` pairs
// the water with other matches for each strategy.
std::vector<Choices> ShortRound(const game::GameLevelDesignParam& rules, int shift) {
    const int levels = Count(rules.EnemyLevels());
    const int leads = LeadCount(rules);
    const int bottles = Count(rules.BottleParams());
    const int waters = Count(rules.WaterParams());
    std::vector<Choices> plan;
    for (int i = 0; i < std::max(levels * leads * bottles, waters); ++i) {
        plan.push_back(
            {i / (leads * bottles) % levels, i / bottles % leads, i % bottles, (i + 3 * shift) % waters});
    }
    return plan;
}

// 0 for the short round when the variable is unset; -1, reported as a failure, when it is no count.
int SoakRounds() {
    const char* text = std::getenv("FLIPDUEL_SOAK_ROUNDS");
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long rounds = std::strtol(text, &end, 10);
    if (*end != '\0' || rounds < 1 || rounds > 1000) {
        ADD_FAILURE() << "FLIPDUEL_SOAK_ROUNDS=\"" << text << "\" is not a number of rounds from 1 to 1000";
        return -1;
    }
    return static_cast<int>(rounds);
}

// A strategy with the name its tests and messages carry.
struct Player {
    Strategy strategy;
    const char* name;
};

void PrintTo(const Player& player, std::ostream* out) {
    *out << player.name;
}

// One process playing a planned list of matches back to back from Boot, as a person who never
// closes the app: the scene chain, the record and the long-lived services carry over from match
// to match, which fresh worlds per match would never test.
class SoakChain {
public:
    SoakChain(Strategy strategy, std::uint64_t seed, std::string label)
        : m_Strategy(strategy), m_Seed(seed), m_Label(std::move(label)) {}

    // Plays them all with the invariants checked after every frame; fails at the first break.
    void Play(GameWorld& game, const std::vector<Choices>& plan) {
        engine::Random::InitState(m_Seed);
        engine::Input::Reset();
        app::AutoplayBot bot(m_Strategy);
        std::ostringstream reported;
        app::MatchReporter reporter(game.assets.gameLevelDesignParam(), game.record, reported);
        MatchInvariants invariants;
        const game::GameLevelDesignParam& rules = game.assets.gameLevelDesignParam();
        game.Open(content::kBootSceneName);

        std::size_t assigned = 0;  // setting screens handed their choices
        std::size_t logChecked = 0;
        int matchFrames = 0;
        // One step past the last match: its result screen must lead on to the next setting screen.
        while (reporter.finishedMatches() < Count(plan) || m_Setting.Get() == nullptr) {
            const std::size_t match = static_cast<std::size_t>(reporter.finishedMatches());
            const auto where = [&] {
                std::string played = m_Played ? Describe(*m_Played, rules) : "not started";
                return fmt::format(
                    "{} (seed {}), match {} of {}, planned {}, played {}, frame {} of the match "
                    "({} of the run), scene {}",
                    m_Label, m_Seed, match + 1, plan.size(),
                    match < plan.size() ? Describe(plan[match], rules) : "none", played, matchFrames,
                    m_Frames, game.ActiveScene());
            };
            // Each new setting screen shows the record's choices, read at its first frame.
            if (!m_Setting && game.ActiveScene() == content::kGameSettingSceneName) {
                m_Setting = engine::FindObjectOfType<game::GameSettingScene>();
                if (m_Setting && assigned < plan.size()) WriteChoices(game.record, plan[assigned++]);
            }
            bot.Update();
            game.world.Step();
            ++m_Frames;
            ++matchFrames;
            reporter.Check();

            if (!m_Match && game.ActiveScene() == content::kMainGameSceneName) {
                m_Match = engine::FindObjectOfType<game::MainGameScene>();
                if (m_Match) m_Played = ReadChoices(game.record);
            }
            const game::MainGameScene* scene = m_Match.Get();
            const std::optional<std::string> broken =
                invariants.Check(MatchInvariants::Snapshot::Of(game.record),
                                 scene ? std::optional(scene->CurrState()) : std::nullopt);
            if (broken) FAIL() << where() << ": " << *broken;
            if (matchFrames > kFramesPerMatchLimit)
                FAIL() << where() << ": no result screen within the limit";

            if (reporter.finishedMatches() == static_cast<int>(match)) continue;
            // The match just reached its result screen.
            const auto& lines = game.world.log().lines();
            for (; logChecked < lines.size(); ++logChecked) {
                if (lines[logChecked].level >= spdlog::level::err)
                    FAIL() << where() << ": an error was logged: " << lines[logChecked].text;
            }
            if (m_Strategy != Strategy::Random) {
                if (!m_Played || *m_Played != plan[match])
                    FAIL() << where() << ": the setting screen did not keep the record's choices";
            }
            m_LongestMatch = std::max(m_LongestMatch, matchFrames);
            matchFrames = 0;
            m_Played.reset();
        }
    }

    [[nodiscard]] long frames() const noexcept { return m_Frames; }
    [[nodiscard]] int longestMatch() const noexcept { return m_LongestMatch; }

private:
    Strategy m_Strategy;
    std::uint64_t m_Seed;
    std::string m_Label;
    engine::Ref<game::GameSettingScene> m_Setting;  // the setting screen handed the latest choices
    engine::Ref<game::MainGameScene> m_Match;
    std::optional<Choices> m_Played;
    long m_Frames = 0;
    int m_LongestMatch = 0;
};

class SoakTest : public testing::TestWithParam<Player> {};

TEST_P(SoakTest, EveryMatchKeepsTheRecordsRulesOnEveryFrameAndLeadsOnToTheNext) {
    const int rounds = SoakRounds();
    if (rounds < 0) return;  // a bad FLIPDUEL_SOAK_ROUNDS, already reported
    const Player& player = GetParam();
    const auto strategyIndex = static_cast<int>(player.strategy);
    for (int round = 0; round < std::max(rounds, 1); ++round) {
        GameWorld game;
        const game::GameLevelDesignParam& rules = game.assets.gameLevelDesignParam();
        const std::vector<Choices> plan =
            rounds == 0 ? ShortRound(rules, strategyIndex) : EveryCombination(rules);
        const std::uint64_t seed = kFirstSeed + static_cast<std::uint64_t>(round * 10 + strategyIndex);
        SoakChain chain(player.strategy, seed, fmt::format("{} round {}", player.name, round + 1));
        chain.Play(game, plan);
        if (HasFatalFailure()) return;
        std::cout << "[ soak     ] " << player.name << " round " << round + 1 << " (seed " << seed
                  << "): " << plan.size() << " matches in " << chain.frames() << " frames, the longest "
                  << chain.longestMatch() << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Strategies, SoakTest,
                         testing::Values(Player{Strategy::Perfect, "perfect"},
                                         Player{Strategy::Random, "random"}, Player{Strategy::Miss, "miss"}),
                         [](const testing::TestParamInfo<Player>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
