#pragma once

#include <string>

#include "app/AutoplayBot.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/battle/BottleController.h"
#include "game/battle/MainGameScene.h"

namespace bench_game {

// Ten minutes of game time: a match or a start-up that takes longer is stuck.
constexpr int kTickLimit = 60 * 60 * 10;

// The whole game as the app runs it, the bot playing the player's side, with the save file kept
// out of the user's home. Headless unless a renderer is added to the runtime before a scene is
// opened. The assets are one process-wide set, loaded once; the sounds are synthesised once per
// process, on first registration, so only the first start-up pays for them.
class HeadlessGame {
public:
    using MainState = game::MainGameScene::State;

    HeadlessGame();

    void Open(const char* scene);
    void Step();
    [[nodiscard]] const std::string& ActiveScene();
    // Looked up once per match, so the harness's own checks cost the tick next to nothing.
    [[nodiscard]] game::MainGameScene* Match();
    [[nodiscard]] bool InState(MainState state);
    // The player's bottle in the current match, if there is one.
    [[nodiscard]] const game::BottleController* PlayerBottle();
    // In the battle with the player's bottle thrown: neither standing nor in the hand.
    [[nodiscard]] bool IsPlayerBottleThrown();
    template <class Condition>
    bool StepUntil(Condition condition) {
        for (int i = 0; i < kTickLimit; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    // Counts, in `landings`, every landing shown from now on in the current match. Subscribing
    // allocates; do it outside a measured frame.
    void WatchLandings();

    engine::Runtime runtime;
    app::AutoplayBot bot{app::AutoplayBot::Strategy::Perfect};
    long ticks = 0;
    long landings = 0;

private:
    using LandingHandler = decltype(game::BottleController::OnLandingAction)::Handler;
    void OnLanding(game::BottleController::LandingType /*type*/) { ++landings; }

    engine::Ref<game::MainGameScene> m_Match;
    engine::Ref<game::MainGameScene> m_Watched;
};

}  // namespace bench_game
