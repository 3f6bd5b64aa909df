#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Animator;
class Runtime;

// Steps the active, enabled animators after the frame's Updates, in the order they were enabled.
// Created the first time an animator is enabled in a runtime.
class AnimatorSubsystem final : public Subsystem {
public:
    // The runtime's animator subsystem, added if it has none yet.
    [[nodiscard]] static AnimatorSubsystem& Of(Runtime& runtime);

    void LateUpdate(float deltaTime) override;

    [[nodiscard]] std::size_t animatorCount() const noexcept { return m_Animators.size(); }

private:
    friend class Animator;
    void Register(Animator& animator);
    void Unregister(Animator& animator);

    // Entries leave in OnDisable, which the engine calls before an animator is freed.
    std::vector<Animator*> m_Animators;
};

}  // namespace engine
