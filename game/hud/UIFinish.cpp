/*
 * Plays the finish banner as a chain of five states, with at most one state function run per
 * update. Each function moves the shared timer on through Advance and names the next state once
 * its duration is used up; the moving ones also turn the returned progress into a scale or a
 * position. StartFinish enters the chain at BgOpen, and BgClose ends it by setting m_IsEnd and
 * hiding the object.
 */
#include "game/hud/UIFinish.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/framework/AdvanceElapsed.h"

namespace game {

std::span<const std::string_view> EnumNames(UIFinish::State) noexcept {
    static constexpr std::array<std::string_view, 6> kNames{"None",       "BgOpen",         "FinishLeftIn",
                                                            "FinishIdle", "FinishRightOut", "BgClose"};
    return kNames;
}

void UIFinish::Awake() {
    SetBgScale(0.0f);
    SetCaptionLeft(-1.0f);
    m_StateManager.AddState(State::BgOpen, [this] { return BgOpen(); });
    m_StateManager.AddState(State::FinishLeftIn, [this] { return FinishLeftIn(); });
    m_StateManager.AddState(State::FinishIdle, [this] { return FinishIdle(); });
    m_StateManager.AddState(State::FinishRightOut, [this] { return FinishRightOut(); });
    m_StateManager.AddState(State::BgClose, [this] { return BgClose(); });
    gameObject().SetActive(false);
}

void UIFinish::Update() {
    m_StateManager.Update();
}

void UIFinish::StartFinish() {
    if (m_MotionParam == nullptr) {
        engine::Debug::LogError("UIFinish on '{}' has no motion parameters", gameObject().name());
        return;
    }
    m_IsEnd = false;
    m_StateManager.SetCurrState(State::BgOpen);
    gameObject().SetActive(true);
}

UIFinish::State UIFinish::BgOpen() {
    const float duration = m_MotionParam->FinishBgOpenCloseDuration();
    SetBgScale(Advance(duration));
    // Read after Advance has updated it; the raw time, not the clamped progress, decides the
    // change of state.
    return m_Elapsed >= duration ? State::FinishLeftIn : State::BgOpen;
}

UIFinish::State UIFinish::FinishLeftIn() {
    const float duration = m_MotionParam->FinishInOutDuration();
    // Progress 0 to 1 becomes a left edge of -1 to 0: halfway, the caption spans -0.5 to 0.5 of
    // the parent's width.
    SetCaptionLeft(Advance(duration) - 1.0f);
    return m_Elapsed >= duration ? State::FinishIdle : State::FinishLeftIn;
}

UIFinish::State UIFinish::FinishIdle() {
    const float duration = m_MotionParam->FinishIdleDuration();
    // The progress is not needed here, but without the call m_Elapsed would stand still and the
    // hold would never end.
    Advance(duration);
    return m_Elapsed >= duration ? State::FinishRightOut : State::FinishIdle;
}

UIFinish::State UIFinish::FinishRightOut() {
    const float duration = m_MotionParam->FinishInOutDuration();
    // Carries on from 0, where FinishLeftIn left the caption, to 1, just past the parent's right
    // edge.
    SetCaptionLeft(Advance(duration));
    return m_Elapsed >= duration ? State::BgClose : State::FinishRightOut;
}

UIFinish::State UIFinish::BgClose() {
    const float duration = m_MotionParam->FinishBgOpenCloseDuration();
    SetBgScale(1.0f - Advance(duration));
    if (m_Elapsed < duration) return State::BgClose;
    m_IsEnd = true;
    gameObject().SetActive(false);
    // None has no registered function, so the state manager does nothing until the next
    // StartFinish.
    return State::None;
}

float UIFinish::Advance(float duration) {
    AdvanceElapsed(m_StateManager, m_Elapsed);
    return engine::Mathf::Clamp01(m_Elapsed / duration);
}

void UIFinish::SetBgScale(float y) {
    if (m_BgTransform) m_BgTransform->SetLocalScale({1.0f, y, 1.0f});
}

void UIFinish::SetCaptionLeft(float x) {
    if (m_FinishTransform) m_FinishTransform->SetAnchors({x, 0.5f}, {x + 1.0f, 0.5f});
}

}  // namespace game
