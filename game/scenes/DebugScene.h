#pragma once

#include "engine/core/Behaviour.h"
#include "game/scenes/BootOptionParam.h"

namespace game {

// The debug entry scene: forwards straight to the release scene, without waiting for anything.
class DebugScene final : public engine::Behaviour {
public:
    // Authored
    const BootOptionParam* m_BootOptionParam = nullptr;  // the run's shared boot options

protected:
    void Start() override;

private:
    void ChangeNextScene();
};

}  // namespace game
