#pragma once

#include "game/framework/SingletonComponent.h"

namespace game {

// Puts the long-lived services into the running app before the first scene: the "Startup"
// template carries them.
class Startup final : public SingletonComponent<Startup> {
public:
    static constexpr const char* kTemplateName = "Startup";

private:
    // Only the app's start-up sequence may call this, once, before the first scene loads.
    friend class StartupAccess;
    static void Initialize();
};

// The app's (and the tests') door to Startup::Initialize.
class StartupAccess {
public:
    static void Initialize() { Startup::Initialize(); }
};

}  // namespace game
