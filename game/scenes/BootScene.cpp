#include "game/scenes/BootScene.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/data/SaveDataManager.h"

namespace game {

// The boot routine starts here: its first check belongs to this frame, and every later one to
// a frame of its own, made by Update.
void BootScene::Start() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    m_StartFrame = engine::Time::frameCount();
    m_IsWaiting = !CheckSaveDataLoaded();
}

void BootScene::Update() {
    // Start already made this frame's check.
    if (!m_IsWaiting || engine::Time::frameCount() == m_StartFrame) return;
    m_IsWaiting = !CheckSaveDataLoaded();
}

bool BootScene::CheckSaveDataLoaded() {
    const SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr || !save->IsSaveDataLoadComplate()) return false;
    ChangeNextScene();
    return true;
}

void BootScene::ChangeNextScene() {
    ChangeToFirstScene(m_BootOptionParam);
}

}  // namespace game
