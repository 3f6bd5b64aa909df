#include "engine/fx/ParticleSubsystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

ParticleSubsystem::ParticleSubsystem() {
    m_Systems.reserve(64);
    m_Stopped.reserve(16);
}

ParticleSubsystem& ParticleSubsystem::Of(Runtime& runtime) {
    if (auto* existing = runtime.GetSubsystem<ParticleSubsystem>()) return *existing;
    return runtime.AddSubsystem<ParticleSubsystem>();
}

void ParticleSubsystem::Register(ParticleSystem& system) {
    m_Systems.emplace_back(system);
}

void ParticleSubsystem::LateUpdate(float deltaTime) {
    bool sawDestroyed = false;
    for (const Ref<ParticleSystem>& ref : m_Systems) {
        ParticleSystem* system = ref.Get();
        if (system == nullptr) {
            sawDestroyed = true;
            continue;
        }
        if (!system->isActiveAndEnabled() || !system->NeedsAdvance()) continue;
        if (system->Advance(deltaTime)) m_Stopped.push_back({ref, system->m_PlayId});
    }
    if (sawDestroyed) std::erase_if(m_Systems, [](const Ref<ParticleSystem>& r) { return !r; });

    // Handlers may register new systems, but never touch m_Stopped: index it anyway.
    for (std::size_t i = 0; i < m_Stopped.size(); ++i) {
        ParticleSystem* system = m_Stopped[i].system.Get();
        // An earlier handler may have destroyed it, or restarted it, which begins a new play.
        if (system == nullptr || system->m_PlayId != m_Stopped[i].playId || system->isPlaying()) continue;
        system->RunStopAction();
    }
    m_Stopped.clear();
}

}  // namespace engine
