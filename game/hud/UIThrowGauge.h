#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"

namespace game {

// The bar that shows the power of the player's last throw as a share of the allowed range. Every
// new power grows the bar again from empty, so the player sees each throw's own strength.
class UIThrowGauge final : public engine::Behaviour {
public:
    // Authored
    const GameLevelDesignParam* m_GameLevelDesignParam = nullptr;
    const MotionParam* m_MotionParam = nullptr;
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    engine::Ref<engine::Image> m_GaugeImage;
    engine::Color m_MinColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color m_MaxColor{0.0f, 0.0f, 0.0f, 1.0f};

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnChangedPlayerThrowPower(float power);

    float m_Elapsed = 0.0f;
    float m_TargetPowerRate = 0.0f;
};

}  // namespace game
