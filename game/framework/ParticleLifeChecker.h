#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Added to every pooled effect instance: switches the instance off when its particle system has
// finished, which is what frees it for the next request of its type.
class ParticleLifeChecker final : public engine::Behaviour {
public:
    void OnParticleSystemStopped() override;

protected:
    void Start() override;
};

}  // namespace game
