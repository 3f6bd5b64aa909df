#include "game/input/ButtonController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/input/ButtonManager.h"

namespace game {

void ButtonController::Awake() {
    m_ButtonManager = ButtonManager::Instance();
}

ButtonManager* ButtonController::Manager() {
    if (!m_ButtonManager) m_ButtonManager = ButtonManager::Instance();
    return m_ButtonManager.Get();
}

void ButtonController::Fire(engine::Action<>& action, engine::Action<std::int32_t>& actionNum) {
    if (m_iButtonNum == kNoButtonNum) {
        action.Invoke();
    } else {
        actionNum.Invoke(m_iButtonNum);
    }
}

void ButtonController::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
    if (!IsButtonEnable()) return;
    engine::Debug::Log("down {}", gameObject().name());
    ++m_TouchCount;
    ButtonManager* manager = Manager();
    // Another button (or this one, with an earlier finger) already owns the press: only count.
    if (manager == nullptr || manager->ActiveButton() != nullptr) return;
    manager->SetActiveButton(this);
    if (m_TouchCount > 1) return;
    Fire(OnPointerDownAction, OnPointerDownAction_num);
}

void ButtonController::OnPointerExit(const engine::PointerEventData& /*eventData*/) {
    Release("exit ", OnPointerExitAction, OnPointerExitAction_num);
}

void ButtonController::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
    Release("click ", OnPointerClickAction, OnPointerClickAction_num);
}

void ButtonController::OnPointerUp(const engine::PointerEventData& /*eventData*/) {}

void ButtonController::OnPointerEnter(const engine::PointerEventData& /*eventData*/) {}

void ButtonController::OnDisable() {
    Release("exit ", OnPointerExitAction, OnPointerExitAction_num);
}

void ButtonController::Release(const char* logPrefix, engine::Action<>& action,
                               engine::Action<std::int32_t>& actionNum) {
    if (!IsButtonEnable()) return;
    engine::Debug::Log("{}{}", logPrefix, gameObject().name());
    const std::int32_t oldCount = m_TouchCount;
    if (oldCount > 0) --m_TouchCount;
    // Only the manager this button could have taken the press on matters here.
    ButtonManager* manager = m_ButtonManager.Get();
    if (manager == nullptr || manager->ActiveButton() != this || m_TouchCount > 0) return;
    // A leave or click with nothing counted fires nothing, but still frees the press.
    if (oldCount > 0) Fire(action, actionNum);
    manager->SetActiveButton(nullptr);
}

}  // namespace game
