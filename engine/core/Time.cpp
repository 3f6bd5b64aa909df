/*
 * Advances the current world's clock by one frame: the real step is clamped first and scaled
 * second, so both totals leave out time cut from a stall.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() noexcept {
    Now() = State{};
}

void Time::BeginFrame(float realDeltaTime) noexcept {
    State& state = Now();
    const float dt = std::clamp(realDeltaTime, 0.0f, state.maximumDeltaTime);
    state.unscaledDeltaTime = dt;
    state.deltaTime = dt * state.timeScale;
    state.unscaledTime += dt;
    state.time += state.deltaTime;
    ++state.frameCount;
}

}  // namespace engine
