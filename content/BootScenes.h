#pragma once

#include "game/scenes/BootOptionParam.h"

namespace content {

using game::kBootSceneName;
using game::kDebugSceneName;

// The two entry scenes: "Boot" (the release entry, which also starts the analytics services)
// and "Debug" (forwards at once, reporting nothing). Building either needs the shared parameter
// assets loaded.
void RegisterBootScenes();

}  // namespace content
