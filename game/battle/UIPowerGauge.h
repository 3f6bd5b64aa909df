#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"
#include "game/battle/PowerGaugeParam.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"

namespace game {

// The player's aim. While the player's character holds a bottle ready to throw, the gauge shows;
// a press starts the cursor running up it (wrapping at the top), and lifting the finger after a
// swipe up turns the cursor's height into how the bottle will land and with which power. That
// verdict is handed out once through OnResultAction, and the gauge fades.
//
// Two sets of bands mark the windows: the upright ones round one height, the upside-down ones
// round another; the inner band of each is the clean landing, the next the wobbling one. Their
// widths follow the bottle type and the water in the player's bottle, and are laid out afresh for
// every aim.
class UIPowerGauge final : public engine::Behaviour {
public:
    using LandingType = BottleController::LandingType;

    enum class State : std::int32_t {
        None = 0,
        Idle = 1,
        TouchDown = 2,
        Fadeout = 3,
    };

    // One aim's verdict. A cursor outside every window gives None, never Drop.
    struct Result {
        Result(LandingType landingType, float throwPower) noexcept
            : landingType(landingType), throwPower(throwPower) {}

        LandingType landingType;
        float throwPower;
    };

    [[nodiscard]] State CurrState() const noexcept { return m_StateManager.CurrState(); }

    // Takes this aim's windows, powers and cursor time, and lays out the bands.
    void Init();

    // Authored
    const GameLevelDesignParam* m_GameLevelDesignParam = nullptr;
    const PowerGaugeParam* m_PowerGaugeParam = nullptr;
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    engine::Ref<engine::CanvasGroup> m_AlphaGroup;
    engine::Ref<engine::RectTransform> m_GaugeTransform;   // its height is the cursor's travel
    engine::Ref<engine::RectTransform> m_CursorTransform;  // anchored at the gauge's bottom
    // At least three each: the clean window, the wobbling one and a margin round it. Anchored at
    // the gauge's bottom with their pivots at their centres.
    std::vector<engine::Ref<engine::RectTransform>> m_RangeTransforms;
    std::vector<engine::Ref<engine::RectTransform>> m_ReversRangeTransforms;
    engine::Ref<CharaController> m_PlayerCharaController;

    // Raised in the frame of the release, before the gauge fades.
    engine::Action<const Result&> OnResultAction;

protected:
    void Start() override;
    void Update() override;

private:
    // Tests probe the windows at exact heights.
    friend class UIPowerGaugeTestAccess;

    State IdleState();
    State TouchDownState();
    State FadeoutState();

    [[nodiscard]] LandingType GetLandingType(float rate) const noexcept;
    [[nodiscard]] float GetResultThrowPower(LandingType landingType) const noexcept;
    [[nodiscard]] Result GetResult(float rate) const noexcept;
    static void SetRectHeight(engine::RectTransform& rectTransform, float height);
    // Sizes the three bands of one window and puts every band of the set at its centre.
    static void LayoutBands(const std::vector<engine::Ref<engine::RectTransform>>& bands, float gaugeHeight,
                            float successRange, float warningRange, float centre);
    [[nodiscard]] float GaugeHeight() const;
    // Places the cursor for the current cursor time; returns its height as a gauge fraction.
    float PlaceCursor();
    void SetAlpha(float alpha);
    [[nodiscard]] bool IsFinishBattle() const;

    StateManager<State> m_StateManager;
    float m_Elapsed = 0.0f;
    float m_SuccessRate = 0.0f;
    float m_SuccessRange = 0.0f;
    float m_WarningRange = 0.0f;
    float m_SuccessPower = 0.0f;
    float m_WarningPower = 0.0f;
    float m_ReversSuccessRate = 0.0f;
    float m_ReversSuccessRange = 0.0f;
    float m_ReversWarningRange = 0.0f;
    float m_ReversSuccessPower = 0.0f;
    float m_ReversWarningPower = 0.0f;
    float m_FailurePower = 0.0f;
    bool m_IsTouchDown = false;
    float m_CursorMoveDuration = 1.0f;
};

// Member names ("TouchDown"), or the number for a value that is no member.
[[nodiscard]] std::span<const std::string_view> EnumNames(UIPowerGauge::State) noexcept;

}  // namespace game
