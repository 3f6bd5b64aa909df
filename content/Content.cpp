/*
 * Fills the name-keyed stores of sounds, object templates and scenes, then makes sure the current
 * Runtime can deliver UI events.
 */
#include "content/Content.h"

#include "content/BootScenes.h"
#include "content/BottleModels.h"
#include "content/CharacterModel.h"
#include "content/EffectTemplates.h"
#include "content/GameSettingScene.h"
#include "content/GameSounds.h"
#include "content/HudTemplates.h"
#include "content/MainGameScene.h"
#include "content/PowerGaugeWidget.h"
#include "content/StartupTemplate.h"
#include "content/TableModel.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace content {

void RegisterContent() {
    // Synthesises the clips only if at least one of their names is missing from SoundLibrary.
    RegisterGameSounds();
    RegisterEffectTemplates();
    RegisterHudTemplates();
    RegisterPowerGaugeWidget();
    RegisterStartupTemplate();
    RegisterBottleModels();
    RegisterCharacterModels();
    RegisterTableModel();
    RegisterBootScenes();
    // Stores the scene's builder without running it; the builder loads the row template and reads
    // the shared parameter assets, so those may still be unloaded here.
    RegisterGameSettingScene();
    RegisterMainGameScene();

    // The menus' buttons need pointer events; one event system serves every scene of the Runtime.
    engine::Runtime& runtime = engine::Runtime::Current();
    if (runtime.GetSubsystem<engine::EventSystem>() == nullptr) runtime.AddSubsystem<engine::EventSystem>();
}

}  // namespace content
