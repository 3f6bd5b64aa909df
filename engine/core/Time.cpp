#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State Time::s_State{};

void Time::Reset() noexcept {
    s_State = State{};
}

void Time::BeginFrame(float realDeltaTime) noexcept {
    const float dt = std::clamp(realDeltaTime, 0.0f, s_State.maximumDeltaTime);
    s_State.unscaledDeltaTime = dt;
    s_State.deltaTime = dt * s_State.timeScale;
    s_State.unscaledTime += dt;
    s_State.time += s_State.deltaTime;
    ++s_State.frameCount;
}

}  // namespace engine
