/*
 * Turns the reported throw power into a target share and animates the bar towards it. The callback
 * only restarts the clock and stores the target; Update does the drawing. OnEnable calls that same
 * callback by hand before subscribing, so the power already on record is handled like a new one.
 */
#include "game/hud/UIThrowGauge.h"

#include "engine/core/Action.h"
#include "engine/core/Time.h"

namespace game {
namespace {

engine::Color LerpColor(const engine::Color& a, const engine::Color& b, float t) {
    using engine::Mathf::Lerp;
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void UIThrowGauge::OnEnable() {
    if (m_GameTemporaryParam == nullptr) return;
    // A throw made while the gauge was hidden still shows when it comes back.
    OnChangedPlayerThrowPower(m_GameTemporaryParam->PlayerThrowPower());
    m_GameTemporaryParam->OnChangedPlayerThrowPowerAction.Add(
        engine::Delegate<float>::Bind<&UIThrowGauge::OnChangedPlayerThrowPower>(this));
}

void UIThrowGauge::OnDisable() {
    if (m_GameTemporaryParam == nullptr) return;
    m_GameTemporaryParam->OnChangedPlayerThrowPowerAction.Remove(
        engine::Delegate<float>::Bind<&UIThrowGauge::OnChangedPlayerThrowPower>(this));
}

void UIThrowGauge::Start() {
    if (m_GaugeImage) m_GaugeImage->SetFillAmount(0.0f);
}

void UIThrowGauge::Update() {
    if (!m_GaugeImage || m_MotionParam == nullptr) return;
    m_Elapsed += engine::Time::deltaTime();
    const float t = engine::Mathf::Clamp01(m_Elapsed / m_MotionParam->ThrowGaugeDuration());
    // A rate of 0.5 at half the duration gives a fill of 0.25 and a colour a quarter of the way to
    // m_MaxColor; at the end both stop at 0.5.
    const float fill = t * m_TargetPowerRate;
    m_GaugeImage->SetFillAmount(fill);
    // The colour tells the strength, so it follows the fill rather than the time.
    m_GaugeImage->SetColor(LerpColor(m_MinColor, m_MaxColor, fill));
}

void UIThrowGauge::OnChangedPlayerThrowPower(float power) {
    m_Elapsed = 0.0f;
    if (m_GameLevelDesignParam == nullptr) return;
    // For a range of 10 to 30, a power of 20 becomes 0.5.
    m_TargetPowerRate = engine::Mathf::InverseLerp(m_GameLevelDesignParam->ThrowMinPower(),
                                                   m_GameLevelDesignParam->ThrowMaxPower(), power);
}

}  // namespace game
