#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"

namespace game {

// The player's bottle with its water level: the chosen bottle's pictures, the water filled to
// the current rate with a slight wobble, gliding to each new rate. Shown only while throwing is
// possible, so it never distracts from the countdown or the finish.
class UIWaterMeter final : public engine::Behaviour {
public:
    // The wobble's amplitude, as a share of the fill.
    static constexpr float kWobbleAmplitude = 0.01f;

    // Authored
    const MotionParam* m_MotionParam = nullptr;
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    engine::Ref<engine::CanvasGroup> m_AlphaGroup;
    engine::Ref<engine::Image> m_BottleImage;
    engine::Ref<engine::Image> m_WaterImage;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnChangedPlayerWaterRate(float rate);

    float m_Elapsed = 0.0f;
    float m_StartRate = 0.0f;
    float m_TargetRate = 0.0f;
};

}  // namespace game
