#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CachedObjectOfType.h"
#include "game/battle/MainGameScene.h"
#include "game/scenes/GameSettingScene.h"

namespace app {

// Watches a windowed run for the moments a player sees on the way through one match (the setting
// screen, the countdown, aiming, the player's bottle in flight and landed, the finish banner and
// the result) and says when one is due, so that the run can draw it and save it. Beside each
// picture it writes the UI's rectangles as the screen shows them, for layout checks:
//   NAME.png   the frame
//   NAME.json  {"moment", "screen": [w, h], "safeArea": [x, y, w, h], "rects": [...]}, each rect
//              {"path", "rect": [x, y, w, h] in screen pixels from the lower left, "button",
//              "alpha" (the graphic's drawn alpha, or -1 for a rect with no graphic)}
// The result is named "result-won" or "result-lost" after the match's outcome.
class KeyScreenRecorder {
public:
    explicit KeyScreenRecorder(std::filesystem::path folder);

    // Call after each tick: the moment to capture now, if one is due.
    [[nodiscard]] std::optional<std::string> Check();
    // True once the result has been captured.
    [[nodiscard]] bool IsDone() const noexcept { return m_IsDone; }

    [[nodiscard]] std::filesystem::path PicturePath(const std::string& moment) const;
    // Writes NAME.json for the UI as it stands; false when the file cannot be written.
    [[nodiscard]] bool WriteRects(const std::string& moment) const;

private:
    static constexpr int kMomentCount = 7;

    // Whether the moment's situation holds this tick.
    [[nodiscard]] bool Holds(int moment);

    std::filesystem::path m_Folder;
    engine::CachedObjectOfType<game::GameSettingScene> m_SettingScene;
    engine::CachedObjectOfType<game::MainGameScene> m_MainScene;
    std::array<int, kMomentCount> m_HeldTicks{};  // ticks for which each moment's situation has held
    std::array<bool, kMomentCount> m_Captured{};
    bool m_IsDone = false;
};

}  // namespace app
