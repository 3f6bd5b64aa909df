/*
 * Plays a looping finger animation as a small state machine. Idle keeps everything hidden until a
 * bottle is ready, TouchDown fades the finger in, and SlideAndTouchUp moves it upward and hands
 * back to TouchDown for the next round. Each state method returns the state to go to, and the two
 * timed ones share the clock m_Elapsed and fall back to Idle as soon as the guide should no longer
 * show.
 */
#include "game/hud/UISwipe.h"

#include <array>

#include "engine/core/Math.h"
#include "game/framework/AdvanceElapsed.h"

namespace game {

// The names stand in the order of the enum values 0 to 3, so a new state needs its name at the
// matching position.
std::span<const std::string_view> EnumNames(UISwipe::State) noexcept {
    static constexpr std::array<std::string_view, 4> kNames{"None", "Idle", "TouchDown", "SlideAndTouchUp"};
    return kNames;
}

void UISwipe::Start() {
    SetGuideAlpha(0.0f);
    SetFingerAlpha(0.0f);
    m_StateManager.AddState(State::Idle, [this] { return Idle(); });
    m_StateManager.AddState(State::TouchDown, [this] { return TouchDown(); });
    m_StateManager.AddState(State::SlideAndTouchUp, [this] { return SlideAndTouchUp(); });
    m_StateManager.SetCurrState(State::Idle);
}

void UISwipe::Update() {
    m_StateManager.Update();
}

UISwipe::State UISwipe::Idle() {
    if (m_StateManager.IsChangedState()) {
        SetGuideAlpha(0.0f);
        SetFingerAlpha(0.0f);
        PlaceFinger(0.0f);
    }
    return m_PlayerCharaController && m_PlayerCharaController->IsReadyBottleThrow() ? State::TouchDown
                                                                                    : State::Idle;
}

UISwipe::State UISwipe::TouchDown() {
    // Runs on every round, not just the first, because the slide before it left the finger at the
    // top.
    if (m_StateManager.IsChangedState()) {
        SetGuideAlpha(1.0f);
        SetFingerAlpha(0.0f);
        PlaceFinger(0.0f);
    }
    AdvanceElapsed(m_StateManager, m_Elapsed);
    if (!IsShowGuide()) return State::Idle;

    const float duration = m_MotionParam->SwipeTouchDownDuration();
    const float t = engine::Mathf::Clamp01(m_Elapsed / duration);
    // The press: the finger shrinks to its own size, as if pushed onto the glass.
    if (m_FingerImage) {
        // With a scale parameter of 0.5 the finger starts at 1.5 times its size, is at 1.25
        // halfway and ends at 1.
        const float scale = 1.0f + (1.0f - t) * m_MotionParam->SwipeTouchDownScale();
        m_FingerImage->transform().SetLocalScale(engine::Vector3(scale));
    }
    SetFingerAlpha(t);
    return m_Elapsed >= duration ? State::SlideAndTouchUp : State::TouchDown;
}

UISwipe::State UISwipe::SlideAndTouchUp() {
    AdvanceElapsed(m_StateManager, m_Elapsed);
    if (!IsShowGuide()) return State::Idle;

    const float duration = m_MotionParam->SwipeSlideDuration();
    // The clamp holds the end pose during the pause: with a slide of 1 s and an interval of 0.5 s,
    // t stays at 1 from 1 s to 1.5 s, which keeps the finger at the top with alpha 0.
    const float t = engine::Mathf::Clamp01(m_Elapsed / duration);
    PlaceFinger(t);
    // Slow to fade at first, gone at the top.
    SetFingerAlpha(1.0f - t * t);
    // The finger waits unseen at the top for the interval before the next press.
    return m_Elapsed >= duration + m_MotionParam->SwipeFinishInterval() ? State::TouchDown
                                                                        : State::SlideAndTouchUp;
}

bool UISwipe::IsShowGuide() const {
    return m_PlayerCharaController && m_PlayerCharaController->IsReadyBottleThrow() &&
           !m_GameTemporaryParam->IsFinishBattle();
}

void UISwipe::SetGuideAlpha(float alpha) {
    if (m_AlphaGroup) m_AlphaGroup->SetAlpha(alpha);
}

void UISwipe::SetFingerAlpha(float alpha) {
    if (m_FingerAlphaGroup) m_FingerAlphaGroup->SetAlpha(alpha);
}

void UISwipe::PlaceFinger(float y) {
    if (!m_FingerRect) return;
    // Anchors and pivot share one point, so no heights are needed: y = 0.5 lays the finger's
    // middle on the area's middle.
    const engine::Vector2 point{0.5f, y};
    m_FingerRect->SetAnchors(point, point);
    m_FingerRect->SetPivot(point);
}

}  // namespace game
