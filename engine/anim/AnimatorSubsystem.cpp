#include "engine/anim/AnimatorSubsystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"

namespace engine {

AnimatorSubsystem& AnimatorSubsystem::Of(Runtime& runtime) {
    if (auto* existing = runtime.GetSubsystem<AnimatorSubsystem>()) return *existing;
    return runtime.AddSubsystem<AnimatorSubsystem>();
}

void AnimatorSubsystem::LateUpdate(float deltaTime) {
    // Animators run no game code, so the list cannot change while it is walked.
    for (Animator* animator : m_Animators) {
        // A destroyed animator stays listed until its OnDisable at the end of the frame.
        if (animator->isActiveAndEnabled()) animator->Advance(deltaTime);
    }
}

void AnimatorSubsystem::Register(Animator& animator) {
    if (std::find(m_Animators.begin(), m_Animators.end(), &animator) == m_Animators.end()) {
        m_Animators.push_back(&animator);
    }
}

void AnimatorSubsystem::Unregister(Animator& animator) {
    std::erase(m_Animators, &animator);
}

}  // namespace engine
