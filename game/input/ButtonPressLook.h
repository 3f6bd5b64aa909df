#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/input/ButtonController.h"

namespace game {

// Shows that a button has the press: its picture darkens from the moment the button takes the
// press until the press ends (a click, a slide off, the button going away), and a click sounds as
// it goes down. Darker rather than smaller, so that the button's hit area stays where it was.
class ButtonPressLook final : public engine::Behaviour {
public:
    // The colour's red, green and blue are multiplied by this while the button is held.
    static constexpr float kPressedShade = 0.7f;

    [[nodiscard]] bool IsPressed() const noexcept { return m_IsPressed; }

    // Authored
    engine::Ref<ButtonController> m_Button;
    engine::Ref<engine::Image> m_Image;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDown();
    void OnRelease();

    bool m_IsPressed = false;
    engine::Color m_RestColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game
