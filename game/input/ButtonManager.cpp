/*
 * Holds the pressing button for ButtonController, which claims the press and clears it by passing
 * null.
 */
#include "game/input/ButtonManager.h"

#include "game/input/ButtonController.h"

namespace game {

ButtonController* ButtonManager::ActiveButton() const noexcept {
    return m_ActiveButton.Get();
}

void ButtonManager::SetActiveButton(ButtonController* button) noexcept {
    m_ActiveButton = button;
}

}  // namespace game
