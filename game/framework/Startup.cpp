/*
 * Loads the start-up template by name and instantiates it; when it is not registered, logs an
 * error and creates nothing.
 */
#include "game/framework/Startup.h"

#include "engine/core/Resources.h"

namespace game {

void Startup::Initialize() {
    const engine::ObjectTemplate startup = engine::Resources::Load(kTemplateName);
    if (!startup) {
        engine::Debug::LogError("Startup template \"{}\" is not registered", kTemplateName);
        return;
    }
    engine::Instantiate(startup);
}

}  // namespace game
