/*
 * Runs the countdown banner from one timer and one sprite index. StartCountdown sets both, plays
 * the sound and activates the object; Update then grows the current sprite and steps the index
 * down. An index below zero ends the run and hides the object.
 */
#include "game/hud/UICountdown.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/framework/AudioManager.h"

namespace game {

void UICountdown::Awake() {
    gameObject().SetActive(false);
}

void UICountdown::StartCountdown() {
    if (m_CountSprite.empty() || m_MotionParam == nullptr) {
        engine::Debug::LogError("UICountdown on '{}' has no count sprites or motion parameters",
                                gameObject().name());
        // Lets a caller that polls IsEnd go on instead of waiting for a countdown that never runs.
        m_IsEnd = true;
        return;
    }
    m_SpriteIndex = static_cast<std::int32_t>(m_CountSprite.size()) - 1;
    SetScale(m_MotionParam->CountdownMinScale());
    ShowSprite();
    m_Elapsed = 0.0f;
    m_IsEnd = false;
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(SEParam::SEType::Countdown);
    gameObject().SetActive(true);
}

void UICountdown::Update() {
    if (m_IsEnd || m_MotionParam == nullptr) return;
    m_Elapsed += engine::Time::deltaTime();
    // Entry 0 has its own duration: four sprites take three intervals for entries 3 to 1, then the
    // start duration.
    const float duration =
        m_SpriteIndex < 1 ? m_MotionParam->CountdownStartDuration() : m_MotionParam->CountdownInterval();
    float a = m_Elapsed / duration;
    if (a >= 1.0f) {
        // The overshoot is dropped: every sprite starts from its smallest size.
        m_Elapsed = 0.0f;
        --m_SpriteIndex;
        // Tested before ShowSprite, which would otherwise index the list with -1.
        if (m_SpriteIndex < 0) {
            m_IsEnd = true;
            gameObject().SetActive(false);
            return;
        }
        ShowSprite();
        a = 0.0f;
    }
    SetScale(engine::Mathf::Lerp(m_MotionParam->CountdownMinScale(), m_MotionParam->CountdownMaxScale(), a));
}

void UICountdown::ShowSprite() {
    if (!m_Image) return;
    m_Image->SetSprite(m_CountSprite[static_cast<std::size_t>(m_SpriteIndex)]);
    m_Image->SetNativeSize();
}

void UICountdown::SetScale(float scale) {
    if (m_Image) m_Image->transform().SetLocalScale(engine::Vector3(scale));
}

}  // namespace game
