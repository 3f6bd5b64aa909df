#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/scenes/BootOptionParam.h"

namespace game {

// The first scene's controller: fixes the frame rate for the whole run, waits until the save
// data is loaded and moves on to the release scene of the boot options.
class BootScene final : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

    // Authored
    const BootOptionParam* m_BootOptionParam = nullptr;  // the run's shared boot options

protected:
    void Start() override;
    void Update() override;

private:
    // One step of the boot routine; true once the switch has been requested.
    bool CheckSaveDataLoaded();
    void ChangeNextScene();

    bool m_IsWaiting = false;
    std::int64_t m_StartFrame = -1;
};

}  // namespace game
