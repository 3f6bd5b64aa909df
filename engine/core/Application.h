#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/World.h"

namespace engine {

// The current world's application settings, carried to the next world on the thread.
class Application {
public:
    Application() = delete;

    // Frames per second the game asks for; the game's fixed tick is its inverse.
    [[nodiscard]] static int targetFrameRate() noexcept { return Now().targetFrameRate; }
    static void SetTargetFrameRate(int fps) noexcept { Now().targetFrameRate = fps; }
    // Length of one game tick: 1 / targetFrameRate, or 1/60 while no rate is set.
    [[nodiscard]] static float tickInterval() noexcept;

    // Where the player's files live: $XDG_DATA_HOME/flipduel, else ~/.local/share/flipduel,
    // unless overridden (--data-dir, tests).
    [[nodiscard]] static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    static void ResetPersistentDataPath();

private:
    struct State {
        static constexpr bool kCarriedToNextWorld = true;
        int targetFrameRate = -1;
        std::optional<std::filesystem::path> persistentDataPath;  // made on first use unless set
    };
    [[nodiscard]] static State& Now() noexcept { return World::Current().Get<State>(); }
};

}  // namespace engine
