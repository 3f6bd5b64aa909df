/*
 * Plays seeded bot matches and checks that the runtime's component set version holds still during
 * the battle. Each case starts at the setting scene, plays until the battle state, hooks a landing
 * counter to the bottles and takes the version as its baseline. Every later battle frame is
 * compared with that baseline.
 */
#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/battle/BottleController.h"
#include "game/battle/MainGameScene.h"
#include "integration/GameWorld.h"

namespace {

using MainState = game::MainGameScene::State;
using Strategy = app::AutoplayBot::Strategy;
using integration_test::GameWorld;

// Counts the landings the battle shows, from its bottles' landing callbacks.
class LandingCounter {
public:
    // The handlers keep this object's address, so the counter must stay where it is while landings
    // can still be reported. Characters without a bottle are skipped.
    void Watch(const game::MainGameScene& scene) {
        for (const engine::Ref<game::CharaController>& chara : scene.m_CharaController) {
            game::BottleController* bottle = chara ? chara->m_BottleController.Get() : nullptr;
            if (bottle == nullptr) continue;
            bottle->OnLandingAction.Add(
                decltype(bottle->OnLandingAction)::Handler::Bind<&LandingCounter::OnLanding>(this));
        }
    }
    int landings = 0;

private:
    void OnLanding(game::BottleController::LandingType /*type*/) { ++landings; }
};

// The effects a battle shows (splashes, every reaction emoji) are built with its scene: from the
// first battle frame to the finish nothing is created or freed, whichever way the bot lands.
TEST(BattleEffectPoolTest, ABattleShowsItsLandingsWithoutBuildingAnythingAfterItsSceneLoads) {
    const struct {
        const char* name;
        Strategy strategy;
        std::uint64_t seed;
    } cases[] = {{"perfect", Strategy::Perfect, 1},
                 {"miss", Strategy::Miss, 2},
                 {"random", Strategy::Random, 3},
                 {"random", Strategy::Random, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << ", seed " << c.seed);
        // Seeded before the world is built, so whatever it draws while loading repeats too.
        engine::Random::InitState(c.seed);
        GameWorld game;
        app::AutoplayBot bot(c.strategy);
        game.Open("GameSetting");
        const auto inState = [&](MainState state) {
            // There may be no battle scene yet while the setting screen is up, which counts as not
            // in the state.
            const game::MainGameScene* scene = game.Scene();
            return scene != nullptr && scene->CurrState() == state;
        };
        ASSERT_TRUE(game.PlayUntil(bot, [&] { return inState(MainState::Battle); }));
        LandingCounter counter;
        counter.Watch(*game.Scene());
        const std::uint64_t built = engine::Runtime::componentSetVersion();
        int frames = 0;
        // The frame cap ends a battle that never finishes; the check for the finish state after
        // the loop then fails.
        while (inState(MainState::Battle) && frames < 20000) {
            bot.Update();
            game.world.Step();
            ++frames;
            ASSERT_EQ(engine::Runtime::componentSetVersion(), built) << "changed in battle frame " << frames;
        }
        EXPECT_TRUE(inState(MainState::Finish));
        // Without landings an unchanged version would prove little.
        EXPECT_GE(counter.landings, 2);
    }
}

}  // namespace
