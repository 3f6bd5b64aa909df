#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Scaled time drives every simulation; unscaled time is real frame time.
class Time {
public:
    Time() = delete;

    [[nodiscard]] static float deltaTime() noexcept { return s_State.deltaTime; }
    [[nodiscard]] static float unscaledDeltaTime() noexcept { return s_State.unscaledDeltaTime; }
    [[nodiscard]] static float time() noexcept { return s_State.time; }
    [[nodiscard]] static float unscaledTime() noexcept { return s_State.unscaledTime; }
    [[nodiscard]] static float timeScale() noexcept { return s_State.timeScale; }
    static void SetTimeScale(float scale) noexcept { s_State.timeScale = scale < 0.0f ? 0.0f : scale; }
    [[nodiscard]] static std::int64_t frameCount() noexcept { return s_State.frameCount; }
    // Real frame time above this is cut to it, so a long stall cannot explode the simulation.
    [[nodiscard]] static float maximumDeltaTime() noexcept { return s_State.maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds) noexcept { s_State.maximumDeltaTime = seconds; }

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

    static State s_State;
};

}  // namespace engine
