#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/CharaController.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/framework/EnumName.h"
#include "game/framework/StateManager.h"

namespace game {

// Plays the opponent. It gives the opponent's character the model of the chosen level, then for
// the whole battle waits the level's pickup time while the character stands ready to pick up,
// picks up, waits the level's throw time while the character holds the bottle ready, and throws.
// Whether a throw stands is drawn beforehand from the level's chances and the standing; the
// landing is then forced that way, with a power from the rule book's list for the outcome.
//
// Its object must be the opponent character's object or lie below it: the model is spawned here
// and the character looks for it among its own children.
class EnemyController final : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        None = 0,
        Idle = 1,
        Pickup = 2,
        Throw = 3,
    };

    [[nodiscard]] State CurrState() const noexcept { return m_StateManager.CurrState(); }

    // Authored
    const GameLevelDesignParam* m_GameLevelDesignParam = nullptr;
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    engine::Ref<CharaController> m_charaController;

protected:
    void Start() override;
    void Update() override;

private:
    State IdleState();
    State PickupState();
    State ThrowState();

    StateManager<State> m_StateManager;
    float m_Elapsed = 0.0f;
    const GameLevelDesignParam::EnemyLevelParam* m_EnemyLevelParam = nullptr;
};

// Member names ("Pickup"), or the number for a value that is no member.
[[nodiscard]] std::span<const std::string_view> EnumNames(EnemyController::State) noexcept;

}  // namespace game
