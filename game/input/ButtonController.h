#pragma once

#include <cstdint>

#include "engine/core/Action.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace game {

class ButtonManager;

// A tappable control: turns the UI layer's pointer events on its element into callbacks. Only
// the button that took the press (see ButtonManager) fires exit or click, and it gives the press
// up when its last counted pointer leaves, clicks, or the button is disabled.
//
// A numberless button (m_iButtonNum == kNoButtonNum) fires the plain callbacks; a numbered one
// fires the _num callbacks with its number. Never both, and no fallback from one to the other.
class ButtonController final : public engine::Behaviour,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler,
                               public engine::IPointerClickHandler,
                               public engine::IPointerEnterHandler,
                               public engine::IPointerExitHandler {
public:
    static constexpr std::int32_t kNoButtonNum = -9999;

    engine::Action<> OnPointerDownAction;
    engine::Action<> OnPointerExitAction;
    engine::Action<> OnPointerClickAction;
    engine::Action<std::int32_t> OnPointerDownAction_num;
    engine::Action<std::int32_t> OnPointerExitAction_num;
    engine::Action<std::int32_t> OnPointerClickAction_num;

    [[nodiscard]] bool EnableButton() const noexcept { return m_EnableButton; }
    void SetEnableButton(bool value) noexcept { m_EnableButton = value; }
    [[nodiscard]] bool IsButtonEnable() const noexcept { return m_EnableButton && m_EnableInterface; }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerExit(const engine::PointerEventData& eventData) override;
    void OnPointerClick(const engine::PointerEventData& eventData) override;
    // Taken so the button owns its whole event sequence, and ignored.
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnPointerEnter(const engine::PointerEventData& eventData) override;

    // Authored
    bool m_EnableInterface = true;
    std::int32_t m_iButtonNum = kNoButtonNum;

protected:
    void Awake() override;
    // A button that disappears while pressed must not keep the press.
    void OnDisable() override;

private:
    // The manager taken at creation; taken again on a press if that one is gone.
    [[nodiscard]] ButtonManager* Manager();
    // The leave and click routines differ only in their log text and callbacks.
    void Release(const char* logPrefix, engine::Action<>& action, engine::Action<std::int32_t>& actionNum);
    void Fire(engine::Action<>& action, engine::Action<std::int32_t>& actionNum);

    engine::Ref<ButtonManager> m_ButtonManager;
    bool m_EnableButton = true;
    std::int32_t m_TouchCount = 0;
};

}  // namespace game
