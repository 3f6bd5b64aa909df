/*
 * Times single ticks of 1/60 s in a runtime holding a table collider and a number of rigid
 * bottles, 1 or 16 by the benchmark's argument. The scene is built once, before the timed loop,
 * and the loop then reuses it. The toss runs inside the timed loop, so one frame in 90 also
 * carries its cost.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

// One frame of bottle-sized cylinders tossed spinning over a table, thrown again every 1.5 s so
// that the frames measured are mostly flight and landing, not sleep.
void BM_BottlesOverTable(benchmark::State& state) {
    engine::Runtime runtime;
    engine::GameObject& table = runtime.CreateGameObject("table");
    table.transform().SetPosition({0, -0.5f, 0});
    table.AddComponent<engine::BoxCollider>().SetSize({4, 1, 4});

    std::vector<engine::Rigidbody*> bottles;
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& bottle = runtime.CreateGameObject("bottle");
        auto& shape = bottle.AddComponent<engine::CylinderCollider>();
        shape.SetRadius(0.035f);
        shape.SetHeight(0.22f);
        auto& body = bottle.AddComponent<engine::Rigidbody>();
        body.SetMass(0.5f);
        bottles.push_back(&body);
    }
    const auto toss = [&bottles] {
        for (std::size_t i = 0; i < bottles.size(); ++i) {
            engine::Rigidbody& body = *bottles[i];
            // Rows of eight, 0.15 apart: i = 9 is column 1 of row 1, at x = -0.35 and z = 0.15.
            body.transform().SetPositionAndRotation({0.15f * float(i % 8) - 0.5f, 0.5f, 0.15f * float(i / 8)},
                                                    engine::Quaternion(1, 0, 0, 0));
            body.SetVelocity({0.2f, 2.5f, 0});
            body.SetAngularVelocity({0, 0, 9});
        }
    };

    int frame = 0;
    for (auto _ : state) {
        // The count starts at 0, so the first measured tick already has the bottles in the air.
        if (frame++ % 90 == 0) toss();
        runtime.Tick(1.0f / 60.0f);
    }
    state.counters["bottles"] = static_cast<double>(bottles.size());
}
BENCHMARK(BM_BottlesOverTable)->Arg(1)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
