/*
 * Start passes the boot options on at once; there is no Update.
 */
#include "game/scenes/DebugScene.h"

namespace game {

void DebugScene::Start() {
    ChangeNextScene();
}

void DebugScene::ChangeNextScene() {
    ChangeToFirstScene(m_BootOptionParam);
}

}  // namespace game
