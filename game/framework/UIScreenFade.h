#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// The fade's overlay: shows FadeManager's progress as the opacity of a full-screen group and,
// when asked to, swallows pointer input whenever the screen is not fully clear.
class UIScreenFade final : public engine::Behaviour {
public:
    // Authored
    engine::Ref<engine::CanvasGroup> m_AlphaGroup;  // holds the full-screen overlay
    bool m_IsBlockTouch = false;

protected:
    void Update() override;
};

}  // namespace game
