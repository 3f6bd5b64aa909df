#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "HeadlessGame.h"

namespace {

using Clock = std::chrono::steady_clock;
using MainState = game::MainGameScene::State;
using bench_game::HeadlessGame;
using bench_game::kTickLimit;

constexpr double kTickSeconds = 1.0 / 60.0;

// What one call took from the heap and gave back, for a frame-by-frame tally.
struct HeapUse {
    std::uint64_t allocations = 0;  // of any kind, Bullet's included
    std::uint64_t bullet = 0;       // those that came through Bullet's allocator
    std::uint64_t frees = 0;

    HeapUse& operator+=(const HeapUse& other) noexcept {
        allocations += other.allocations;
        bullet += other.bullet;
        frees += other.frees;
        return *this;
    }
};

template <class Body>
HeapUse HeapUseOf(Body body) {
    const HeapUse before{bench_alloc::Count(), bench_alloc::BulletCount(), bench_alloc::FreeCount()};
    body();
    return {bench_alloc::Count() - before.allocations, bench_alloc::BulletCount() - before.bullet,
            bench_alloc::FreeCount() - before.frees};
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
        const std::uint64_t made = HeapUseOf([&] { game.Step(); }).allocations;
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
        HeapUse battle;
        HeapUse other;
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
                // Only the battle frames are traced: the others may allocate.
                if (traceLeft > 0 && inBattle) bench_alloc::TraceNext(traceLeft);
                const HeapUse used = HeapUseOf([&] { game.Step(); });
                if (inBattle) traceLeft = bench_alloc::StopTracing();
                if (game.runtime.sceneManager().GetActiveScene().loadCount() != load) break;
                if (inBattle) {
                    battle += used;
                    ++battleFrames;
                } else {
                    other += used;
                    ++otherFrames;
                }
            }
            landings += game.landings - landingsBefore;
        }
        state.counters["battle_frames"] = static_cast<double>(battleFrames);
        state.counters["landings"] = static_cast<double>(landings);
        const auto perFrame = [](std::uint64_t count, long frames) {
            return static_cast<double>(count) / static_cast<double>(std::max(frames, 1L));
        };
        state.counters["allocs_per_battle_frame"] = perFrame(battle.allocations, battleFrames);
        state.counters["bullet_allocs_per_battle_frame"] = perFrame(battle.bullet, battleFrames);
        state.counters["frees_per_battle_frame"] = perFrame(battle.frees, battleFrames);
        state.counters["allocs_per_other_frame"] = perFrame(other.allocations, otherFrames);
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
