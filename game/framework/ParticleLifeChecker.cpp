#include "game/framework/ParticleLifeChecker.h"

#include "engine/fx/ParticleSystem.h"

namespace game {

void ParticleLifeChecker::Start() {
    // Without a particle system nothing ever stops, so the instance stays on for good.
    if (auto* particles = GetComponent<engine::ParticleSystem>()) {
        particles->stopAction = engine::ParticleSystem::StopAction::Callback;
    }
}

void ParticleLifeChecker::OnParticleSystemStopped() {
    gameObject().SetActive(false);
}

}  // namespace game
