/*
 * Shows a match result: fades the panel in with its sound, plays the win or lose effects, then
 * raises an overlay and offers the next button. StartResult resets what an earlier run left and
 * enters FadeIn, which leads to Idle, both timed by m_Elapsed. Idle lasts until the click handler
 * sets m_IsEnd and puts the machine back to None. Effects sit on world anchors, which are moved to
 * match points of the UI as the canvas camera sees them.
 */
#include "game/hud/UIResult.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/Action.h"
#include "engine/core/Debug.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/framework/AdvanceElapsed.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EffectManager.h"

namespace game {

std::span<const std::string_view> EnumNames(UIResult::State) noexcept {
    static constexpr std::array<std::string_view, 3> kNames{"None", "FadeIn", "Idle"};
    return kNames;
}

using engine::Vector2;

void UIResult::Awake() {
    // Missing references are only reported here: later code checks the image, groups and button
    // before use, and StartResult refuses to run without m_MotionParam.
    if (m_MotionParam == nullptr || !m_AlphaGroup || !m_ResultImage || !m_OverlayAlphaGroup ||
        !m_NextButton) {
        engine::Debug::LogError("UIResult on '{}' lacks one of its authored references", gameObject().name());
    }
    if (m_AlphaGroup) m_AlphaGroup->SetAlpha(0.0f);
    if (m_OverlayAlphaGroup) m_OverlayAlphaGroup->SetAlpha(0.0f);
    if (const auto* canvas = GetComponentInParent<engine::Canvas>()) m_Camera = canvas->eventCamera();
    m_StateManager.AddState(State::FadeIn, [this] { return FadeIn(); });
    m_StateManager.AddState(State::Idle, [this] { return Idle(); });
    gameObject().SetActive(false);
    if (engine::GameObject* parent = NextButtonParent()) parent->SetActive(false);
}

void UIResult::OnDisable() {
    // The button's click action holds a handler bound to this object, so it is taken off when the
    // object is disabled.
    SwitchNextButtonEvent(false);
}

void UIResult::Update() {
    m_StateManager.Update();
}

void UIResult::StartResult(bool isWin) {
    if (m_MotionParam == nullptr) {
        engine::Debug::LogError("UIResult on '{}' has no motion parameters", gameObject().name());
        return;
    }
    m_IsWin = isWin;
    if (m_ResultImage) {
        m_ResultImage->SetSprite(isWin ? m_WinSprite : m_LoseSprite);
        m_ResultImage->SetNativeSize();
    }
    // A second result replays the whole timeline instead of offering the button at once.
    SwitchNextButtonEvent(false);
    if (engine::GameObject* parent = NextButtonParent()) parent->SetActive(false);
    if (m_OverlayAlphaGroup) m_OverlayAlphaGroup->SetAlpha(0.0f);
    m_IsEnd = false;
    m_StateManager.SetCurrState(State::FadeIn);
    gameObject().SetActive(true);
}

UIResult::State UIResult::FadeIn() {
    AdvanceElapsed(m_StateManager, m_Elapsed);
    // True only on the first run after entry, since returning FadeIn again makes the previous and
    // current states equal; the sound therefore plays once.
    if (m_StateManager.IsChangedState()) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlaySE(m_IsWin ? SEParam::SEType::ResultWin : SEParam::SEType::ResultLose);
        }
    }
    const float duration = m_MotionParam->ResultFadeDuration();
    if (m_AlphaGroup) m_AlphaGroup->SetAlpha(engine::Mathf::Clamp01(m_Elapsed / duration));
    return m_Elapsed >= duration ? State::Idle : State::FadeIn;
}

UIResult::State UIResult::Idle() {
    if (m_StateManager.IsChangedState()) {
        if (m_IsWin) {
            PlayWinEffects();
        } else {
            PlayLoseEffect();
        }
    }
    AdvanceElapsed(m_StateManager, m_Elapsed);
    if (!m_OverlayAlphaGroup || !m_NextButton) return State::Idle;
    // After the idle time the overlay gains one alpha unit per second.
    if (m_Elapsed >= m_MotionParam->ResultIdleDuration()) {
        // The group's own alpha is the running total, which is why StartResult sets it back to
        // zero.
        m_OverlayAlphaGroup->SetAlpha(m_OverlayAlphaGroup->alpha() + engine::Time::deltaTime());
    }
    // Once showing the parent has made the button active, this branch is skipped and the handler
    // is not bound again each frame.
    if (!m_NextButton->gameObject().activeInHierarchy() && m_OverlayAlphaGroup->alpha() >= 1.0f) {
        if (engine::GameObject* parent = NextButtonParent()) parent->SetActive(true);
        SwitchNextButtonEvent(true);
    }
    return State::Idle;
}

void UIResult::PlayWinEffects() {
    EffectManager* effects = EffectManager::Instance();
    if (effects == nullptr) return;
    // The lists are read in pairs and the longer one's extra entries are passed over: 2 positions
    // and 3 anchors give two effects.
    const std::size_t count = std::min(m_WinEffectPosition.size(), m_WinEffectWorldPosition.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Transform* anchor = m_WinEffectWorldPosition[i].Get();
        if (!m_WinEffectPosition[i] || anchor == nullptr) continue;
        PlaceAnchor(*m_WinEffectPosition[i], *anchor);
        effects->PlayEffect(EffectParam::EffectType::Win2D, anchor->position(), anchor);
    }

    // The fireworks use the third anchor, placed at the screen's centre on the plane of the first
    // UI position.
    if (m_WinEffectPosition.empty() || m_WinEffectWorldPosition.size() < 3) return;
    const engine::RectTransform* plane = m_WinEffectPosition[0].Get();
    engine::Transform* anchor = m_WinEffectWorldPosition[2].Get();
    if (plane == nullptr || anchor == nullptr) return;
    const Vector2 centre(static_cast<float>(engine::Screen::width()) * 0.5f,
                         static_cast<float>(engine::Screen::height()) * 0.5f);
    MoveAnchorUnder(*plane, centre, *anchor);
    engine::GameObject* fireworks =
        effects->PlayEffect(EffectParam::EffectType::BattleWinFireworks, anchor->position(), anchor);
    if (fireworks == nullptr) return;
    // Set after PlayEffect so that this fixed local pose replaces the one the instance was given
    // there.
    fireworks->transform().SetLocalPosition(kFireworksLocalPosition);
    fireworks->transform().SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

void UIResult::PlayLoseEffect() {
    EffectManager* effects = EffectManager::Instance();
    engine::Transform* anchor = m_LoseEffectWorldPosition.Get();
    if (effects == nullptr || !m_LoseEffectPosition || anchor == nullptr) return;
    PlaceAnchor(*m_LoseEffectPosition, *anchor);
    effects->PlayEffect(EffectParam::EffectType::Lose2D, anchor->position(), anchor);
}

// Goes from the element to its screen point and back to a world point on the element's plane, with
// the same camera both ways, so that the two coincide on screen.
void UIResult::PlaceAnchor(const engine::RectTransform& position, engine::Transform& anchor) const {
    const Vector2 screenPoint =
        engine::RectTransformUtility::WorldToScreenPoint(m_Camera.Get(), position.position());
    MoveAnchorUnder(position, screenPoint, anchor);
}

void UIResult::MoveAnchorUnder(const engine::RectTransform& plane, Vector2 screenPoint,
                               engine::Transform& anchor) const {
    const std::optional<engine::Vector3> world =
        engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, screenPoint, m_Camera.Get());
    // If the point cannot be projected onto the plane, the anchor stays where it was and the
    // effect plays there.
    if (world) anchor.SetPosition(*world);
}

engine::GameObject* UIResult::NextButtonParent() const {
    // Null when the button is missing or has no parent, so callers must check the result.
    if (!m_NextButton) return nullptr;
    engine::Transform* parent = m_NextButton->transform().parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

void UIResult::SwitchNextButtonEvent(bool isRegist) {
    if (!m_NextButton) return;
    // Built anew on each call, so Remove relies on handlers for the same method and object
    // comparing equal.
    const auto handler = engine::Delegate<>::Bind<&UIResult::OnClickNextButton>(this);
    // Removed first, so that the handler is never added twice.
    m_NextButton->OnPointerClickAction.Remove(handler);
    if (isRegist) m_NextButton->OnPointerClickAction.Add(handler);
}

void UIResult::OnClickNextButton() {
    m_IsEnd = true;
    // The screen stays as it is; the scene's fade covers it.
    m_StateManager.SetCurrState(State::None);
}

}  // namespace game
