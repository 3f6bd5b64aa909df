#pragma once

#include <filesystem>

namespace engine {

class Application {
public:
    Application() = delete;

    // Frames per second the game asks for; the game's fixed tick is its inverse.
    [[nodiscard]] static int targetFrameRate() noexcept { return s_TargetFrameRate; }
    static void SetTargetFrameRate(int fps) noexcept { s_TargetFrameRate = fps; }
    // Length of one game tick: 1 / targetFrameRate, or 1/60 while no rate is set.
    [[nodiscard]] static float tickInterval() noexcept;

    // Where the player's files live: $XDG_DATA_HOME/flipduel, else ~/.local/share/flipduel,
    // unless overridden (--data-dir, tests).
    [[nodiscard]] static const std::filesystem::path& persistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);
    static void ResetPersistentDataPath();

private:
    static inline int s_TargetFrameRate = -1;
};

}  // namespace engine
