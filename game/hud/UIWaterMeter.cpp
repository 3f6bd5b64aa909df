/*
 * Draws the water level as a glide between two rates plus a small sine. OnEnable loads the
 * bottle's sprites, sets the level and subscribes; each later rate restarts the glide from the
 * fill on display, and Update computes the new fill every frame. The group's alpha starts at 0 and
 * is then decided in Update from the battle's progress.
 */
#include "game/hud/UIWaterMeter.h"

#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Time.h"

namespace game {
namespace {

void ShowAtNativeSize(engine::Image& image, const engine::Sprite& sprite) {
    // The sprite goes in first because the native size is taken from it.
    image.SetSprite(sprite);
    image.SetNativeSize();
}

}  // namespace

void UIWaterMeter::OnEnable() {
    if (m_GameTemporaryParam == nullptr) return;
    if (m_AlphaGroup) m_AlphaGroup->SetAlpha(0.0f);
    const GameLevelDesignParam::BottleParam& bottle = m_GameTemporaryParam->GetBottleParam();
    if (m_BottleImage) ShowAtNativeSize(*m_BottleImage, bottle.BottleSprite());
    const float rate = m_GameTemporaryParam->PlayerWaterRate();
    if (m_WaterImage) {
        ShowAtNativeSize(*m_WaterImage, bottle.WaterSprite());
        m_WaterImage->SetFillAmount(rate);
    }
    m_Elapsed = 0.0f;
    // Equal start and target make the meter open at the current level instead of gliding there
    // from an older one.
    m_StartRate = rate;
    m_TargetRate = rate;
    m_GameTemporaryParam->OnChangedPlayerWaterRateAction.Add(
        engine::Delegate<float>::Bind<&UIWaterMeter::OnChangedPlayerWaterRate>(this));
}

void UIWaterMeter::OnDisable() {
    if (m_GameTemporaryParam == nullptr) return;
    m_GameTemporaryParam->OnChangedPlayerWaterRateAction.Remove(
        engine::Delegate<float>::Bind<&UIWaterMeter::OnChangedPlayerWaterRate>(this));
}

void UIWaterMeter::Update() {
    if (m_GameTemporaryParam == nullptr || m_MotionParam == nullptr) return;
    if (m_AlphaGroup) {
        const bool isThrowing =
            m_GameTemporaryParam->IsStartBattle() && !m_GameTemporaryParam->IsFinishBattleAfterLanding();
        m_AlphaGroup->SetAlpha(isThrowing ? 1.0f : 0.0f);
    }
    // The level keeps moving while hidden, so it is right the moment the meter shows.
    m_Elapsed += engine::Time::deltaTime();
    const float level =
        engine::Mathf::Lerp(m_StartRate, m_TargetRate, m_Elapsed / m_MotionParam->WaterMeterChangeDuration());
    // The quotient is an angle in radians, so one full swing lasts about 6.28 times the duration
    // parameter.
    const float wobble = std::sin(m_Elapsed / m_MotionParam->WaterMeterUpDownDuration()) * kWobbleAmplitude;
    if (m_WaterImage) m_WaterImage->SetFillAmount(level + wobble);
}

void UIWaterMeter::OnChangedPlayerWaterRate(float rate) {
    // This also returns the sine to zero, so the wobble already held in the start level is not
    // added twice.
    m_Elapsed = 0.0f;
    // From what is on screen, wobble included, so the level never jumps.
    m_StartRate = m_WaterImage ? m_WaterImage->fillAmount() : m_TargetRate;
    m_TargetRate = rate;
}

}  // namespace game
