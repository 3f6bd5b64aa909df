/*
 * Runs a particle system that carries the life checker through two short plays and checks that its
 * object is switched off each time the system stops. The checker sets the stop action in the first
 * update, not at creation, so the test steps the world once before it relies on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "game/framework/ParticleLifeChecker.h"
#include "support/TestWorld.h"

namespace {

using engine::ParticleSystem;

TEST(ParticleLifeCheckerTest, SwitchesItsObjectOffWheneverTheSystemStops) {
    testing_support::TestWorld world;
    engine::GameObject& object = world.runtime().CreateGameObject("Puff");
    ParticleSystem* particles = nullptr;
    {
        engine::Runtime::ConstructionScope scope(world.runtime());
        particles = &object.AddComponent<ParticleSystem>();
        particles->main.duration = 0.25f;
        particles->main.loop = false;
        particles->main.startLifetime = 0.25f;
        particles->emission.rateOverTime = 0.0f;
        // One particle at time zero and no steady rate: the system has nothing left to show once
        // its 0.25 s are over.
        particles->emission.bursts = {{0.0f, 1}};
        object.AddComponent<game::ParticleLifeChecker>();
    }
    EXPECT_EQ(particles->stopAction, ParticleSystem::StopAction::None) << "set before the first update";
    world.Step();
    EXPECT_EQ(particles->stopAction, ParticleSystem::StopAction::Callback);

    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        EXPECT_TRUE(particles->isPlaying());
        // The limit of 60 frames makes a checker that never reacts fail here instead of looping
        // forever.
        EXPECT_TRUE(world.StepUntil([&] { return !object.activeSelf(); }, 60));
        EXPECT_FALSE(particles->isPlaying());
        object.SetActive(true);  // reactivated, it plays again and ends the same way
    }
}

}  // namespace
