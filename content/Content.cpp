#include "content/Content.h"

#include "content/BootScenes.h"
#include "content/EffectTemplates.h"
#include "content/GameSounds.h"
#include "content/StartupTemplate.h"

namespace content {

void RegisterContent() {
    RegisterGameSounds();
    RegisterEffectTemplates();
    RegisterStartupTemplate();
    RegisterBootScenes();
}

}  // namespace content
