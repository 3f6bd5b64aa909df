#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MotionParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"
#include "game/input/ButtonController.h"

namespace game {

// The win or lose screen that ends a match: fades in with its picture and sound, plays the
// celebration or the lose effect, fades in an overlay and then offers the next button, whose
// click ends the screen. It hides its object at creation and runs only while shown.
class UIResult final : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        None = 0,
        FadeIn = 1,
        Idle = 2,
    };

    // The fireworks sit this far behind their anchor, along its local axis.
    static constexpr engine::Vector3 kFireworksLocalPosition{0.0f, 0.0f, -8.0f};

    // Shows the screen for a win (true) or a loss and starts it from FadeIn.
    void StartResult(bool isWin);

    // True while the screen is not waiting for the player, also before the first start.
    [[nodiscard]] bool IsEnd() const noexcept { return m_IsEnd; }

    // Authored
    const MotionParam* m_MotionParam = nullptr;
    engine::Ref<engine::CanvasGroup> m_AlphaGroup;
    engine::Sprite m_WinSprite;
    engine::Sprite m_LoseSprite;
    engine::Ref<engine::Image> m_ResultImage;
    std::vector<engine::Ref<engine::RectTransform>> m_WinEffectPosition;  // at least one
    // At least three, and at least as many as m_WinEffectPosition; index 2 also carries the fireworks.
    std::vector<engine::Ref<engine::Transform>> m_WinEffectWorldPosition;
    engine::Ref<engine::RectTransform> m_LoseEffectPosition;
    engine::Ref<engine::Transform> m_LoseEffectWorldPosition;
    engine::Ref<engine::CanvasGroup> m_OverlayAlphaGroup;
    engine::Ref<ButtonController> m_NextButton;  // its parent object is what shows and hides

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    State FadeIn();
    State Idle();

    void PlayWinEffects();
    void PlayLoseEffect();
    // Moves the world anchor onto the rectangle's plane, under the point where the rectangle shows.
    void PlaceAnchor(const engine::RectTransform& position, engine::Transform& anchor) const;
    // Moves the world anchor to the point of the rectangle's plane under the screen point; a plane
    // seen edge-on or behind the camera has no such point, and the anchor stays.
    void MoveAnchorUnder(const engine::RectTransform& plane, engine::Vector2 screenPoint,
                         engine::Transform& anchor) const;
    [[nodiscard]] engine::GameObject* NextButtonParent() const;
    void SwitchNextButtonEvent(bool isRegist);
    void OnClickNextButton();

    StateManager<State> m_StateManager;
    float m_Elapsed = 0.0f;
    bool m_IsWin = false;
    engine::Ref<engine::Camera> m_Camera;  // of the canvas that shows the screen; none for an overlay
    bool m_IsEnd = true;
};

[[nodiscard]] std::span<const std::string_view> EnumNames(UIResult::State) noexcept;

}  // namespace game
