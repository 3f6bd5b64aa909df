#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "game/framework/EnumName.h"
#include "game/framework/SingletonComponent.h"
#include "game/framework/StateManager.h"

namespace game {

// Owns the screen fade's progress (0 clear, 1 fully covered) and moves it towards a requested
// target at a fixed speed. Lives on the start-up object so that a scene that ended covered hands
// the cover to the next one. Scene controllers call StartFade once and poll IsFading; the overlay
// (UIScreenFade) only reads Progress.
class FadeManager final : public SingletonComponent<FadeManager> {
public:
    enum class State : std::int32_t {
        None = 0,
        Fading = 1,
    };

    // A full fade, 0 to 1 or back, takes this long; a partial one proportionally less.
    static constexpr float kSecondsPerProgress = 0.25f;
    // Progress targets.
    static constexpr float kClear = 0.0f;
    static constexpr float kCovered = 1.0f;

    // The scene controllers' view of the service: a missing one counts as a finished fade, so a
    // scene still runs without it.
    [[nodiscard]] static bool IsServiceFading();
    static void RequestFade(float targetProgress);

    [[nodiscard]] float Progress() const noexcept { return m_Progress; }
    [[nodiscard]] bool IsFading() const noexcept { return m_StateManager.CurrState() == State::Fading; }

    // Fades from the current progress towards the target. During a fade this turns it around
    // from where it is; asking for the current progress stops it there.
    void StartFade(float targetProgress);

protected:
    void Awake() override;
    void Update() override;

private:
    State Fading();

    StateManager<State> m_StateManager;
    float m_Progress = 0.0f;
    float m_startProgress = 0.0f;
    float m_targetProgress = 0.0f;
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
};

[[nodiscard]] std::span<const std::string_view> EnumNames(FadeManager::State) noexcept;

}  // namespace game
