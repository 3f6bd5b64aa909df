#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Starts the app-events service when its scene is created and activates the app with it; while
// the service's own UI covers the game, the game's time stands still.
class FacebookSdkInitialize final : public engine::Behaviour {
protected:
    void Awake() override;

private:
    // Static: the service may call back after this component's scene is gone, and neither
    // handler needs the component.
    static void InitCallback();
    static void OnGameVisibilityChanged(bool isGameShown);
};

}  // namespace game
