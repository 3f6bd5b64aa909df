#include <benchmark/benchmark.h>

#include "content/BottleModels.h"
#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "content/TableModel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/battle/Bottle.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EffectManager.h"

namespace {

using LandingType = game::BottleController::LandingType;

// One side of the table with the shipped assets: the sound and effect services, the table, a
// bottle controller on it with its character, a landing point and a hand at the release height.
struct BottleBenchScene {
    BottleBenchScene()
        : registered((content::RegisterContent(), true)),
          assets(content::ParameterAssets::DefaultDirectory()) {
        assets.gameTemporaryParam().ResetBattleParam();
        engine::GameObject& services = runtime.CreateGameObject("Services");
        auto& audio = services.AddComponent<game::AudioManager>();
        audio.m_SEParam = &assets.seParam();
        audio.m_AudioSource = &services.AddComponent<engine::AudioSource>();
        services.AddComponent<game::EffectManager>().m_EffectParam = &assets.effectParam();
        content::BuildTable();
        engine::Transform& landingPoint = runtime.CreateGameObject("LandingPoint").transform();
        landingPoint.SetPosition({0.0f, content::kTableTopHeight, 0.0f});
        hand = runtime.CreateGameObject("Hand").transform();
        hand->SetPosition({-0.3f, content::kTableTopHeight + content::kBottleReleaseHeight, -0.3f});

        {
            engine::Runtime::ConstructionScope scope(runtime);
            engine::GameObject& object = runtime.CreateGameObject("BottleController");
            object.transform().SetPosition({-0.3f, content::kTableTopHeight, -0.25f});
            bottle = object.AddComponent<game::BottleController>();
            auto& chara = runtime.CreateGameObject("Chara").AddComponent<game::CharaController>();
            chara.m_isPlayer = true;
            chara.m_BottleController = bottle;
            bottle->m_GameLevelDesignParam = &assets.gameLevelDesignParam();
            bottle->m_GameTemporaryParam = &assets.gameTemporaryParam();
            bottle->m_MotionParam = &assets.motionParam();
            bottle->m_CharaController = &chara;
            bottle->m_LandingPoint = &landingPoint;
        }
        bottle->SetHandTransform(hand);
        runtime.Tick(kFrame);  // Start makes the bottle model
        bottle->GetComponentInChildren<game::Bottle>()->OnGroundContactAction.Add(
            engine::Delegate<const engine::Collision&>::From(
                [this](const engine::Collision&) { touched = true; }));
    }

    // Picks the bottle up, carries it into the hand and throws it; returns once it is in flight.
    void Throw(float power, LandingType imposed) {
        assets.gameTemporaryParam().ResetBattleParam();
        bottle->SetThrowPower({0.0f, power});
        bottle->SetForceResult(false, false, imposed);
        bottle->PickupBottle();
        for (int frame = 0; frame < 75; ++frame) runtime.Tick(kFrame);
        bottle->ThrowBottle();
        runtime.Tick(kFrame);
        touched = false;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    engine::Runtime runtime;
    bool registered;  // the content must be registered before the assets that name it load
    content::ParameterAssets assets;
    engine::Ref<engine::Transform> hand;
    engine::Ref<game::BottleController> bottle;
    bool touched = false;  // the ground, since the last throw
};

// One frame of a bottle in flight: steered, spun, and stepped by the physics. A high throw stays
// up for over a second; the timer stops while it is picked up and thrown again.
void BM_BottleFlightFrame(benchmark::State& state) {
    BottleBenchScene scene;
    int frames = 0;
    for (auto _ : state) {
        if (frames == 0) {
            state.PauseTiming();
            scene.Throw(300.0f, LandingType::Drop);
            frames = 60;
            state.ResumeTiming();
        }
        scene.runtime.Tick(BottleBenchScene::kFrame);
        --frames;
    }
}
BENCHMARK(BM_BottleFlightFrame)->Unit(benchmark::kMicrosecond);

// One frame of a landing being shown: an upright wobble, held over its contact point, its angle
// drawn from the wobble curve.
void BM_BottleLandingFrame(benchmark::State& state) {
    BottleBenchScene scene;
    const int wobbleFrames = static_cast<int>(scene.assets.motionParam().WarningDuration() * 60.0f) - 2;
    int frames = 0;
    for (auto _ : state) {
        if (frames == 0) {
            state.PauseTiming();
            scene.Throw(80.0f, LandingType::Warning);
            while (!scene.touched) scene.runtime.Tick(BottleBenchScene::kFrame);  // the wobble begins
            frames = wobbleFrames;
            state.ResumeTiming();
        }
        scene.runtime.Tick(BottleBenchScene::kFrame);
        --frames;
    }
}
BENCHMARK(BM_BottleLandingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
