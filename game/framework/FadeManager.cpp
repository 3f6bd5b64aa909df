#include "game/framework/FadeManager.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace game {

std::span<const std::string_view> EnumNames(FadeManager::State) noexcept {
    static constexpr std::array<std::string_view, 2> kNames{"None", "Fading"};
    return kNames;
}

bool FadeManager::IsServiceFading() {
    const FadeManager* fade = Instance();
    return fade != nullptr && fade->IsFading();
}

void FadeManager::RequestFade(float targetProgress) {
    if (FadeManager* fade = Instance()) fade->StartFade(targetProgress);
}

void FadeManager::Awake() {
    SingletonComponent<FadeManager>::Awake();
    // Registered at creation rather than in Start: a scene built in the same frame as the
    // start-up object may ask for a fade before this component's first update, and an
    // unregistered Fading would stop the machine for good.
    m_StateManager.AddState(State::Fading, [this] { return Fading(); });
}

void FadeManager::Update() {
    m_StateManager.Update();
}

void FadeManager::StartFade(float targetProgress) {
    m_Elapsed = 0.0f;
    const float progress = m_Progress;
    m_startProgress = progress;
    m_targetProgress = targetProgress;
    m_Duration = std::fabs(progress - targetProgress) * kSecondsPerProgress;
    if (!(m_Duration > 0.0f)) m_Progress = targetProgress;
    m_StateManager.SetCurrState(targetProgress != progress ? State::Fading : State::None);
}

FadeManager::State FadeManager::Fading() {
    if (m_Elapsed >= m_Duration) {
        m_Progress = m_targetProgress;
        return State::None;
    }
    m_Elapsed += engine::Time::deltaTime();
    const float t = engine::Mathf::Clamp01(m_Elapsed / m_Duration);
    m_Progress = m_startProgress + (m_targetProgress - m_startProgress) * t;
    return State::Fading;
}

}  // namespace game
