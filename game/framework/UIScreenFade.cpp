#include "game/framework/UIScreenFade.h"

#include "game/framework/FadeManager.h"

namespace game {

void UIScreenFade::Update() {
    const FadeManager* fade = FadeManager::Instance();
    if (fade == nullptr || !m_AlphaGroup) return;
    const float progress = fade->Progress();
    m_AlphaGroup->SetAlpha(progress);
    // Even the faintest cover blocks, so nothing can be pressed during a fade's last frames.
    m_AlphaGroup->SetBlocksRaycasts(m_IsBlockTouch && progress > 0.0f);
}

}  // namespace game
