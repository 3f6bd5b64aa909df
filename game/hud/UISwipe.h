#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/CharaController.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"

namespace game {

// The hint that shows how to throw: while the player's character holds a bottle ready to throw,
// a finger presses down at the bottom of the guide area and slides up, fading out, again and
// again. It only watches the character and the match record; it never reads touches.
class UISwipe final : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        None = 0,
        Idle = 1,
        TouchDown = 2,
        SlideAndTouchUp = 3,
    };

    [[nodiscard]] State CurrState() const noexcept { return m_StateManager.CurrState(); }

    // Authored
    const MotionParam* m_MotionParam = nullptr;
    const GameTemporaryParam* m_GameTemporaryParam = nullptr;
    engine::Ref<CharaController> m_PlayerCharaController;
    engine::Ref<engine::CanvasGroup> m_AlphaGroup;
    engine::Ref<engine::RectTransform> m_FingerRect;  // moved through its anchors and pivot
    engine::Ref<engine::Image> m_FingerImage;         // its scale is animated
    engine::Ref<engine::CanvasGroup> m_FingerAlphaGroup;

protected:
    void Start() override;
    void Update() override;

private:
    State Idle();
    State TouchDown();
    State SlideAndTouchUp();

    [[nodiscard]] bool IsShowGuide() const;
    void SetGuideAlpha(float alpha);
    void SetFingerAlpha(float alpha);
    // y = 0 puts the finger's bottom edge on the area's bottom, y = 1 its top edge on the top.
    void PlaceFinger(float y);

    StateManager<State> m_StateManager;
    float m_Elapsed = 0.0f;
};

[[nodiscard]] std::span<const std::string_view> EnumNames(UISwipe::State) noexcept;

}  // namespace game
