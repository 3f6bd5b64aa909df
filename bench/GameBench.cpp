#include <benchmark/benchmark.h>

#include <chrono>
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
        const game::GameTemporaryParam fresh(assets.gameLevelDesignParam());
        game::GameTemporaryParam& record = assets.gameTemporaryParam();
        record.SetEnemyLevelIdx(fresh.EnemyLevelIdx());
        record.SetNeedWinSuccessCountIdx(fresh.NeedWinSuccessCountIdx());
        record.SetBottleTypeIdx(fresh.BottleTypeIdx());
        record.SetWaterIdx(fresh.WaterIdx());
        record.ResetBattleParam();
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

    engine::Runtime runtime;
    app::AutoplayBot bot{app::AutoplayBot::Strategy::Perfect};
    long ticks = 0;

private:
    engine::Ref<game::MainGameScene> m_Match;
};

// One tick of the match with the player's bottle in flight or landing, the bot playing. When the
// battle ends the timer stops while the game plays on into the next battle.
void BM_BattleFrame(benchmark::State& state) {
    HeadlessGame game;
    game.Open("Boot");
    std::uint64_t excluded = 0;  // allocations while the timer was stopped
    const std::uint64_t start = bench_alloc::Count();
    // FLIPDUEL_BENCH_TRACE_ALLOCS=N prints the call stacks of the first N timed allocations.
    const char* trace = std::getenv("FLIPDUEL_BENCH_TRACE_ALLOCS");
    bool traced = false;
    for (auto _ : state) {
        if (!game.InState(MainState::Battle)) {
            state.PauseTiming();
            const std::size_t traceLeft = bench_alloc::StopTracing();
            const std::uint64_t before = bench_alloc::Count();
            if (!game.StepUntil([&] { return game.IsPlayerBottleThrown(); })) {
                state.ResumeTiming();
                state.SkipWithError("the bot never threw a bottle in the MainGame battle");
                break;
            }
            excluded += bench_alloc::Count() - before;
            if (traceLeft > 0) bench_alloc::TraceNext(traceLeft);
            state.ResumeTiming();
        }
        if (trace != nullptr && !traced) {
            bench_alloc::TraceNext(static_cast<std::size_t>(std::atoi(trace)));
            traced = true;
        }
        game.Step();
    }
    static_cast<void>(bench_alloc::StopTracing());
    const auto timed = static_cast<double>(bench_alloc::Count() - start - excluded);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(timed / static_cast<double>(state.iterations() == 0 ? 1 : state.iterations()));
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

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
