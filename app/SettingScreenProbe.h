#pragma once

#include "engine/core/CachedObjectOfType.h"
#include "game/scenes/GameSettingScene.h"

namespace game {
class ButtonController;
}

namespace app {

// Tells when start-up is over for the player: the setting screen stands with its option rows
// built, it is not leaving, and every one of its buttons (each row's arrows and start) is enabled
// and the top-most target under its own centre, so a press there would reach it. Looked at
// between ticks; the lookups are cached, so asking every tick stays cheap.
class SettingScreenProbe {
public:
    [[nodiscard]] bool IsInteractive();

private:
    [[nodiscard]] static bool TakesPress(const game::ButtonController* button);

    engine::CachedObjectOfType<game::GameSettingScene> m_Scene;
};

}  // namespace app
