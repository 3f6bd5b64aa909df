/*
 * Measures whole rendered frames: a fixed scene with a HUD is built once in a runtime that has a
 * GL renderer, ticked a few times untimed, and then each iteration pumps events, feeds input,
 * ticks and swaps buffers. The window has to exist first, as the renderer draws into its GL
 * context. Missing displays and failed windows end the benchmark with an error before any frame is
 * timed.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

void AddMesh(engine::Runtime& runtime, const char* name, engine::Mesh mesh, Vector3 position,
             engine::Color color) {
    GameObject& o = runtime.CreateGameObject(name);
    o.transform().SetPosition(position);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.SetMesh(std::move(mesh));
    r.material().color = color;
}

// The object is created with a RectTransform as its transform, which is what makes the downcast
// valid. With a zero size delta the anchors alone set the rectangle, as fractions of the parent.
engine::RectTransform& AddElement(engine::Runtime& runtime, GameObject& parent, Vector2 anchorMin,
                                  Vector2 anchorMax) {
    auto& rt = static_cast<engine::RectTransform&>(
        runtime.CreateGameObject<engine::RectTransform>("element", &parent.transform()).transform());
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetSizeDelta({0, 0});
    return rt;
}

// The duel's table seen from the player's side: a table, two capsule characters, a bottle, and
// a HUD canvas of a few images and labels.
void BuildScene(engine::Runtime& runtime) {
    GameObject& camera = runtime.CreateGameObject("camera");
    camera.SetTag("MainCamera");
    // Over the 2.6 to the table's centre a pitch of 22 degrees lowers the line of sight by about
    // 1.05, from 1.8 to 0.75, the height of the table top.
    camera.transform().SetPosition({0, 1.8f, -2.6f});
    camera.transform().SetEulerAngles({22, 0, 0});
    camera.AddComponent<engine::Camera>();
    GameObject& sun = runtime.CreateGameObject("sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<engine::Light>();

    // Heights are centres: 0.05 thick at 0.725, the top spans 0.70 to 0.75, and the legs, 0.7 high
    // at 0.35, reach from the floor to its underside.
    AddMesh(runtime, "table top", engine::Mesh::Box({1.6f, 0.05f, 0.9f}), {0, 0.725f, 0},
            {0.55f, 0.35f, 0.2f, 1});
    for (const float x : {-0.7f, 0.7f}) {
        for (const float z : {-0.35f, 0.35f}) {
            AddMesh(runtime, "leg", engine::Mesh::Box({0.06f, 0.7f, 0.06f}), {x, 0.35f, z},
                    {0.4f, 0.25f, 0.15f, 1});
        }
    }
    AddMesh(runtime, "player", engine::Mesh::Capsule(0.25f, 1.7f), {-0.6f, 0.85f, -0.8f},
            {0.2f, 0.4f, 0.9f, 1});
    AddMesh(runtime, "rival", engine::Mesh::Capsule(0.25f, 1.7f), {0.6f, 0.85f, 0.8f}, {0.9f, 0.3f, 0.2f, 1});
    // Half of 0.33 below 0.915 is 0.75, so the bottle stands on the table top. Its alpha of 0.6
    // makes it the one mesh here that is not opaque.
    AddMesh(runtime, "bottle", engine::Mesh::Cylinder(0.05f, 0.33f, 24), {0, 0.915f, 0},
            {0.7f, 0.85f, 1, 0.6f});
    AddMesh(runtime, "floor", engine::Mesh::Plane(10, 10), {0, 0, 0}, {0.3f, 0.3f, 0.32f, 1});

    GameObject& canvasObject = runtime.CreateGameObject<engine::RectTransform>("hud");
    canvasObject.AddComponent<engine::Canvas>().SetReferenceResolution({1080, 1920});
    AddElement(runtime, canvasObject, {0, 0.92f}, {1, 1})
        .gameObject()
        .AddComponent<engine::Image>()
        .SetColor({0, 0, 0, 0.4f});
    // Each image is 0.08 wide and they start 0.1 apart, which leaves gaps of 0.02.
    for (const float x : {0.1f, 0.2f, 0.3f}) {
        AddElement(runtime, canvasObject, {x, 0.93f}, {x + 0.08f, 0.98f})
            .gameObject()
            .AddComponent<engine::Image>();
    }
    auto& gauge = AddElement(runtime, canvasObject, {0.1f, 0.1f}, {0.9f, 0.14f})
                      .gameObject()
                      .AddComponent<engine::Image>();
    gauge.SetType(engine::Image::Type::Filled);
    gauge.SetFillAmount(0.6f);
    const char* labels[] = {"YOU 1 - 0 CPU", "Swipe up to throw", "Round 2"};
    float y = 0.8f;
    for (const char* label : labels) {
        auto& text = AddElement(runtime, canvasObject, {0, y}, {1, y + 0.06f})
                         .gameObject()
                         .AddComponent<engine::Text>();
        text.SetText(label);
        text.SetFontSize(56);
        text.SetAlignment(engine::Text::Alignment::MiddleCenter);
        // The rows start at 0.8, 0.72 and 0.64; each is 0.06 high, so they do not overlap.
        y -= 0.08f;
    }
}

// One tick of that scene drawn at 540 x 960 and shown, as the window loop does it. Needs a
// display (run it under xvfb-run); without one it reports why and the other benchmarks go on.
void BM_RenderedFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        state.SkipWithError("no display: run the benchmarks under xvfb-run for this one");
        return;
    }
    // Declared before the runtime and so destroyed after it: the renderer, a subsystem of the
    // runtime, goes while the window's GL context still exists.
    std::unique_ptr<engine::SdlWindowBackend> window;
    try {
        window =
            std::make_unique<engine::SdlWindowBackend>(engine::SdlWindowBackend::Options{.title = "bench"});
    } catch (const std::runtime_error& e) {
        state.SkipWithError(e.what());
        return;
    }
    engine::Runtime runtime;
    engine::GlRenderer& renderer = runtime.AddSubsystem<engine::GlRenderer>();
    BuildScene(runtime);
    for (int i = 0; i < 10; ++i) runtime.Tick(1.0f / 60.0f);  // uploads and driver warm-up

    for (auto _ : state) {
        window->PumpEvents();
        window->FeedInput();
        runtime.Tick(1.0f / 60.0f);
        window->SwapBuffers();
    }
    // These counts describe the last frame only; the scene gains and loses no objects between
    // frames, so they stand for the others.
    state.counters["meshes"] = renderer.lastFrameStats().meshes;
    state.counters["ui_draw_calls"] = renderer.lastFrameStats().uiDrawCalls;
    // A rate counter is divided by the elapsed time, so the iteration count comes out as frames
    // per second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall-clock time, because a buffer swap can wait without using this thread's CPU time.
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
