#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Image.h"
#include "game/data/GameTemporaryParam.h"

namespace game {

// One marker of the tug-of-war row: stands for one value of the lead (player's shown successes
// minus the opponent's) and is lit exactly while the lead has that value.
class UISuccessMarker final : public engine::Behaviour {
public:
    // Gives the marker its lead value, shows it for the current lead and subscribes it.
    void Setup(std::int32_t needSuccessCount);

    [[nodiscard]] std::int32_t NeedSuccessCount() const noexcept { return m_NeedSuccessCount; }

    // Authored
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    engine::Ref<engine::Image> m_MarkerImage;
    engine::Sprite m_OffSprite;
    engine::Sprite m_OnSprite;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChangeSubSuccessCount(int subSuccessCount);
    void Show(int subSuccessCount);
    // The one switch for the lead callback; the flag keeps the marker subscribed at most once.
    void SwitchEvent(bool isRegist);

    bool m_IsRegistedEvent = false;
    std::int32_t m_NeedSuccessCount = 0;
};

}  // namespace game
