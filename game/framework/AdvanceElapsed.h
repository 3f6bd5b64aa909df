#pragma once

#include "engine/core/Time.h"
#include "game/framework/StateManager.h"

namespace game {

// The time spent in the current state, for a state function to call once per run: zero on
// entering the state, then advanced by the frame time.
template <class TKey>
void AdvanceElapsed(const StateManager<TKey>& states, float& elapsed) {
    if (states.IsChangedState()) {
        elapsed = 0.0f;
    } else {
        elapsed += engine::Time::deltaTime();
    }
}

}  // namespace game
