#pragma once

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/BottleController.h"

namespace game {

// A character at the table: whose side it throws for, and the bottle it throws. For now it only
// listens to its bottle's landings; the throw protocol, the animations and the reactions are
// yet to come.
class CharaController final : public engine::Behaviour {
public:
    using LandingType = BottleController::LandingType;

    [[nodiscard]] bool IsPlayer() const noexcept { return m_isPlayer; }
    // The outcome of the last landing its bottle presented; None before the first.
    [[nodiscard]] LandingType LastLandingType() const noexcept { return m_LastLandingType; }

    // Authored
    bool m_isPlayer = false;
    engine::Ref<BottleController> m_BottleController;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] engine::Delegate<LandingType> LandingHandler() noexcept {
        return engine::Delegate<LandingType>::Bind<&CharaController::OnLandingBottle>(this);
    }
    void OnLandingBottle(LandingType landingType);

    LandingType m_LastLandingType = LandingType::None;
};

}  // namespace game
