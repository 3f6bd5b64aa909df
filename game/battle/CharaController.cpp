#include "game/battle/CharaController.h"

namespace game {

void CharaController::OnEnable() {
    if (m_BottleController) m_BottleController->OnLandingAction.Add(LandingHandler());
}

void CharaController::OnDisable() {
    if (m_BottleController) m_BottleController->OnLandingAction.Remove(LandingHandler());
}

void CharaController::OnLandingBottle(LandingType landingType) {
    m_LastLandingType = landingType;
}

}  // namespace game
