#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "app/AutoplayBot.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"
#include "game/battle/MainGameScene.h"
#include "game/data/GameTemporaryParam.h"
#include "game/framework/Startup.h"

namespace {

using Clock = std::chrono::steady_clock;
using MainState = game::MainGameScene::State;

constexpr double kTickSeconds = 1.0 / 60.0;
// Ten minutes of game time: a match or a start-up that takes longer is stuck.
constexpr int kTickLimit = 60 * 60 * 10;

// The whole game headless as the app runs it, with the save file kept out of the user's home.
// The assets are one process-wide set, loaded once; the sounds are synthesised once per process,
// on first registration, so only the first iteration of a start-up pays for them.
class HeadlessGame {
public:
    HeadlessGame() {
        engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "flipduel_bench");
        engine::Random::InitState(1);
        engine::Input::Reset();
        content::RegisterContent();
        content::ParameterAssets& assets = content::ParameterAssets::Load();
        // The match record outlives a Runtime; each run starts from the app's first choices.
        assets.gameTemporaryParam().ResetToFirstChoices();
        game::StartupAccess::Initialize();
    }

    void Open(const char* scene) {
        runtime.sceneManager().LoadScene(scene);
        runtime.FlushEndOfFrame();
    }
    void Step() {
        bot.Update();
        runtime.Tick(engine::Application::tickInterval());
        ++ticks;
    }
    [[nodiscard]] const std::string& ActiveScene() { return runtime.sceneManager().GetActiveScene().name(); }
    // Looked up once per match, so the harness's own checks cost the tick next to nothing.
    [[nodiscard]] game::MainGameScene* Match() {
        if (!m_Match && ActiveScene() == "MainGame")
            m_Match = engine::FindObjectOfType<game::MainGameScene>();
        return m_Match.Get();
    }
    [[nodiscard]] bool InState(MainState state) {
        const game::MainGameScene* match = Match();
        return match != nullptr && match->CurrState() == state;
    }
    // In the battle with the player's bottle thrown: neither standing nor in the hand.
    [[nodiscard]] bool IsPlayerBottleThrown() {
        if (!InState(MainState::Battle)) return false;
        const game::MainGameScene* match = Match();
        if (match->m_CharaController.empty() || !match->m_CharaController.front()) return false;
        const game::BottleController* bottle = match->m_CharaController.front()->m_BottleController.Get();
        return bottle != nullptr && !bottle->IsIdle() && !bottle->IsPickup();
    }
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
    void WatchLandings() {
        game::MainGameScene* match = Match();
        if (match == nullptr || m_Watched.Get() == match) return;
        m_Watched = match;
        for (const engine::Ref<game::CharaController>& chara : match->m_CharaController) {
            game::BottleController* bottle = chara ? chara->m_BottleController.Get() : nullptr;
            if (bottle != nullptr)
                bottle->OnLandingAction.Add(LandingHandler::Bind<&HeadlessGame::OnLanding>(this));
        }
    }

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

// Allocations made by one call, for a frame-by-frame tally.
template <class Body>
std::uint64_t AllocationsIn(Body body) {
    const std::uint64_t before = bench_alloc::Count();
    body();
    return bench_alloc::Count() - before;
}

// One tick of the battle, the bot playing: from the player's first throw of each battle to its
// end, so bottles fly, land, wobble and show their effects and sounds. When the battle ends the
// timer stops while the game plays on into the next battle. Reports the allocations per timed
// frame and how many landings those frames showed, so that the figure is seen to cover them.
void BM_BattleFrame(benchmark::State& state) {
    HeadlessGame game;
    game.Open("Boot");
    std::uint64_t timedAllocations = 0;
    std::uint64_t peak = 0;  // the most allocations in one timed frame
    long timedLandings = 0;
    // FLIPDUEL_BENCH_TRACE_ALLOCS=N prints the call stacks of the first N timed allocations.
    const char* trace = std::getenv("FLIPDUEL_BENCH_TRACE_ALLOCS");
    if (trace != nullptr) bench_alloc::TraceNext(static_cast<std::size_t>(std::atoi(trace)));
    std::size_t traceLeft = bench_alloc::StopTracing();
    for (auto _ : state) {
        if (!game.InState(MainState::Battle)) {
            state.PauseTiming();
            if (!game.StepUntil([&] { return game.IsPlayerBottleThrown(); })) {
                state.ResumeTiming();
                state.SkipWithError("the bot never threw a bottle in the MainGame battle");
                break;
            }
            game.WatchLandings();
            state.ResumeTiming();
        }
        const long landingsBefore = game.landings;
        if (traceLeft > 0) bench_alloc::TraceNext(traceLeft);
        const std::uint64_t made = AllocationsIn([&] { game.Step(); });
        traceLeft = bench_alloc::StopTracing();
        timedAllocations += made;
        peak = std::max(peak, made);
        timedLandings += game.landings - landingsBefore;
    }
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(timedAllocations) / frames;
    state.counters["peak_allocs_in_a_frame"] = static_cast<double>(peak);
    state.counters["landings"] = static_cast<double>(timedLandings);
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

// Allocations over whole battles, a fixed window after a first match has warmed every lazy cache:
// every battle frame of the next matches, landings, wobbles, effects and sounds included. The
// other frames of those matches (countdown, finish, result, fades) are reported apart, up to the
// frame that loads the next scene, which builds whole object trees by design.
void BM_SteadyMatchAllocations(benchmark::State& state) {
    constexpr int kMeasuredMatches = 3;
    const char* trace = std::getenv("FLIPDUEL_BENCH_TRACE_ALLOCS");  // as for BM_BattleFrame
    std::size_t traceLeft = trace != nullptr ? static_cast<std::size_t>(std::atoi(trace)) : 0;
    for (auto _ : state) {
        HeadlessGame game;
        game.Open("Boot");
        if (!game.StepUntil([&] { return game.InState(MainState::Result); })) {
            state.SkipWithError("the warm-up match did not reach its result");
            break;
        }
        std::uint64_t battleAllocations = 0;
        std::uint64_t otherAllocations = 0;
        long battleFrames = 0;
        long otherFrames = 0;
        long landings = 0;
        for (int match = 0; match < kMeasuredMatches; ++match) {
            // Into the next match's countdown, and watch its landings from there.
            if (!game.StepUntil([&] { return game.InState(MainState::Countdown); })) {
                state.SkipWithError("the next match never started");
                return;
            }
            game.WatchLandings();
            const long landingsBefore = game.landings;
            const int load = game.runtime.sceneManager().GetActiveScene().loadCount();
            // Up to the frame that loads the next scene, which is left out.
            for (long frame = 0;; ++frame) {
                if (frame > kTickLimit) {
                    state.SkipWithError("a measured match never left its scene");
                    return;
                }
                const bool inBattle = game.InState(MainState::Battle);
                if (traceLeft > 0) bench_alloc::TraceNext(traceLeft);
                const std::uint64_t made = AllocationsIn([&] { game.Step(); });
                traceLeft = bench_alloc::StopTracing();
                if (game.runtime.sceneManager().GetActiveScene().loadCount() != load) break;
                if (inBattle) {
                    battleAllocations += made;
                    ++battleFrames;
                } else {
                    otherAllocations += made;
                    ++otherFrames;
                }
            }
            landings += game.landings - landingsBefore;
        }
        state.counters["battle_frames"] = static_cast<double>(battleFrames);
        state.counters["landings"] = static_cast<double>(landings);
        state.counters["allocs_per_battle_frame"] =
            static_cast<double>(battleAllocations) / static_cast<double>(std::max(battleFrames, 1L));
        state.counters["allocs_per_other_frame"] =
            static_cast<double>(otherAllocations) / static_cast<double>(std::max(otherFrames, 1L));
    }
}
BENCHMARK(BM_SteadyMatchAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

// One whole match, perfect bot against the opponent at the first settings: from the setting
// screen's first tick to the result screen opening.
void BM_HeadlessMatch(benchmark::State& state) {
    long ticks = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        HeadlessGame game;
        game.Open("GameSetting");
        const Clock::time_point begin = Clock::now();
        const bool finished = game.StepUntil([&] { return game.InState(MainState::Result); });
        const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        if (!finished) {
            state.SkipWithError("the match did not reach its result");
            break;
        }
        state.SetIterationTime(elapsed);
        ticks += game.ticks;
        seconds += elapsed;
    }
    if (seconds > 0.0) {
        state.counters["ticks_per_match"] =
            static_cast<double>(ticks) / static_cast<double>(state.iterations());
        state.counters["x_realtime"] = static_cast<double>(ticks) * kTickSeconds / seconds;
    }
}
BENCHMARK(BM_HeadlessMatch)->UseManualTime()->Unit(benchmark::kMillisecond);

// A fresh Runtime to the setting screen taking input: the scene chain from "Boot" played until
// "GameSetting" is active and has run its first tick.
void BM_HeadlessStartup(benchmark::State& state) {
    long ticks = 0;
    for (auto _ : state) {
        // The clock stops before the teardown, which is not part of starting up.
        std::optional<HeadlessGame> game;
        const Clock::time_point begin = Clock::now();
        game.emplace();
        game->Open("Boot");
        const bool reached = game->StepUntil([&] { return game->ActiveScene() == "GameSetting"; });
        if (!reached) {
            state.SkipWithError("the boot chain never reached GameSetting");
            break;
        }
        game->Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        ticks += game->ticks;
    }
    if (state.iterations() > 0) {
        state.counters["ticks"] = static_cast<double>(ticks) / static_cast<double>(state.iterations());
    }
}
BENCHMARK(BM_HeadlessStartup)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
