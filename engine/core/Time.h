#pragma once

#include <cstdint>

#include "engine/core/World.h"

namespace engine {

// The current world's frame clock. Scaled time drives every simulation; unscaled time is real
// frame time.
class Time {
public:
    Time() = delete;

    [[nodiscard]] static float deltaTime() noexcept { return Now().deltaTime; }
    [[nodiscard]] static float unscaledDeltaTime() noexcept { return Now().unscaledDeltaTime; }
    [[nodiscard]] static float time() noexcept { return Now().time; }
    [[nodiscard]] static float unscaledTime() noexcept { return Now().unscaledTime; }
    [[nodiscard]] static float timeScale() noexcept { return Now().timeScale; }
    static void SetTimeScale(float scale) noexcept { Now().timeScale = scale < 0.0f ? 0.0f : scale; }
    [[nodiscard]] static std::int64_t frameCount() noexcept { return Now().frameCount; }
    // Real frame time above this is cut to it, so a long stall cannot explode the simulation.
    [[nodiscard]] static float maximumDeltaTime() noexcept { return Now().maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) noexcept { Now().maximumDeltaTime = seconds; }

private:
    friend class Runtime;
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float time = 0.0f;
        float unscaledTime = 0.0f;
        float timeScale = 1.0f;
        float maximumDeltaTime = 1.0f / 3.0f;
        std::int64_t frameCount = 0;
    };
    static void Reset() noexcept;
    static void BeginFrame(float realDeltaTime) noexcept;

    [[nodiscard]] static State& Now() noexcept { return World::Current().Get<State>(); }
};

}  // namespace engine
