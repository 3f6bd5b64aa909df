#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/fx/ParticleSystem.h"

namespace engine {

class Runtime;

// Advances every playing particle system in the late phase of the frame, in creation order,
// then runs the stop actions of those that stopped. Stop actions run only after all systems
// have moved, because a handler may deactivate or destroy objects, its own or others'.
class ParticleSubsystem final : public Subsystem {
public:
    ParticleSubsystem();

    // The runtime's particle subsystem, added on first use.
    [[nodiscard]] static ParticleSubsystem& Of(Runtime& runtime);

    void Register(ParticleSystem& system);
    // Every system created so far; destroyed ones read as null until the next advance drops them.
    [[nodiscard]] const std::vector<Ref<ParticleSystem>>& systems() const noexcept { return m_Systems; }

    void LateUpdate(float deltaTime) override;

private:
    struct StoppedSystem {
        Ref<ParticleSystem> system;
        std::uint32_t playId = 0;
    };

    std::vector<Ref<ParticleSystem>> m_Systems;
    std::vector<StoppedSystem> m_Stopped;  // kept between frames so that it does not reallocate
};

}  // namespace engine
