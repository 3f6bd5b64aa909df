#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

// A component with a little per-frame work, standing in for a scene's widgets and controllers.
class Ticker final : public engine::Behaviour {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// One frame of a scene of 50 objects with 6 components each, nothing else running.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Runtime runtime;
    const int objects = static_cast<int>(state.range(0));
    engine::Transform* parent = nullptr;
    for (int i = 0; i < objects; ++i) {
        engine::GameObject& o = runtime.CreateGameObject("object", i % 5 == 0 ? nullptr : parent);
        if (i % 5 == 0) parent = &o.transform();
        for (int c = 0; c < 6; ++c) o.AddComponent<Ticker>();
    }
    runtime.Tick(1.0f / 60.0f);
    for (auto _ : state) {
        runtime.Tick(1.0f / 60.0f);
    }
    state.counters["components"] = static_cast<double>(runtime.componentCount());
}
BENCHMARK(BM_EmptyFrame)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
