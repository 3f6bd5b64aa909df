#pragma once

#include "engine/core/Ref.h"
#include "game/framework/SingletonComponent.h"

namespace game {

class ButtonController;

// Records the one button that owns the current press, so that a second finger on another
// button is ignored everywhere in the app.
class ButtonManager final : public SingletonComponent<ButtonManager> {
public:
    // None when no button is pressed, or when the pressing button has been destroyed.
    [[nodiscard]] ButtonController* ActiveButton() const noexcept;
    void SetActiveButton(ButtonController* button) noexcept;

private:
    engine::Ref<ButtonController> m_ActiveButton;
};

}  // namespace game
