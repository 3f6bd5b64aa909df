/*
 * Keeps the rows and their callbacks as pairs in m_Selectors: AddSelector clones the template,
 * fills the row and stores the pair, and Apply later reads each row's index and passes it on. A
 * click on the start button is only relayed through OnClickStartAction; calling Apply is left to
 * the listener.
 */
#include "game/scenes/GameSettingUI.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace game {

void GameSettingUI::AddSelector(std::string titleText, std::vector<std::string> contentTexts,
                                std::int32_t firstSelectIndex, bool isLoop,
                                const engine::Delegate<std::int32_t>& onApply) {
    if (!m_SelectorBaseObj || !m_SelectorParent) {
        engine::Debug::LogError("GameSettingUI on '{}' lacks its row template or container",
                                gameObject().name());
        return;
    }
    engine::GameObject& copy = engine::Instantiate(m_SelectorBaseObj, m_SelectorParent.Get());
    engine::Transform& row = copy.transform();
    // A copy that lands at index 3 moves to 2, which pushes the child that stood there to 3.
    row.SetSiblingIndex(row.GetSiblingIndex() - 1);

    auto* selector = copy.GetComponent<UISelector>();
    if (selector == nullptr) {
        engine::Debug::LogError("Row template '{}' carries no UISelector", m_SelectorBaseObj.name());
        return;
    }
    selector->Setup(std::move(titleText), std::move(contentTexts), firstSelectIndex, isLoop);

    // Stored only once the row is known to carry a selector, so a failed call leaves no
    // half-filled entry for Apply.
    SelectorData& data = m_Selectors.emplace_back();
    data.m_Selector = selector;
    data.m_OnApply.Add(onApply);
}

void GameSettingUI::Apply() {
    for (SelectorData& data : m_Selectors) {
        // A row destroyed behind the list's back has no choice left to give.
        const UISelector* selector = data.m_Selector.Get();
        if (selector == nullptr || data.m_OnApply.empty()) continue;
        data.m_OnApply.Invoke(selector->SelectIndex());
    }
}

void GameSettingUI::OnEnable() {
    if (m_StartButton) {
        m_StartButton->OnPointerClickAction.Add(engine::Delegate<>::Bind<&GameSettingUI::OnClickStart>(this));
    }
}

void GameSettingUI::OnDisable() {
    if (m_StartButton) {
        m_StartButton->OnPointerClickAction.Remove(
            engine::Delegate<>::Bind<&GameSettingUI::OnClickStart>(this));
    }
}

void GameSettingUI::OnClickStart() {
    OnClickStartAction.Invoke();
}

}  // namespace game
