/*
 * Holds the texts and the current index of one row and keeps the shown text in step with them.
 * Setup fills the row and draws it; afterwards both arrows go through SetSelectIndex, which
 * redraws only on a change. The arrows either wrap round or stop at the ends, as m_IsLoop says.
 */
#include "game/scenes/UISelector.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace game {

void UISelector::Setup(std::string titleText, std::vector<std::string> contentTexts,
                       std::int32_t firstSelectIndex, bool isLoop) {
    if (m_TitleText) m_TitleText->SetText(std::move(titleText));
    m_ContentTexts = std::move(contentTexts);
    m_SelectIndex = firstSelectIndex;
    m_IsLoop = isLoop;
    // Drawn directly, because SetSelectIndex would skip the redraw when the first index equals the
    // one already held.
    UpdateDisp();
}

void UISelector::SetSelectIndex(std::int32_t value) {
    if (value == m_SelectIndex) return;
    m_SelectIndex = value;
    UpdateDisp();
}

void UISelector::OnEnable() {
    if (m_LButton) m_LButton->OnPointerClickAction.Add(engine::Delegate<>::Bind<&UISelector::OnClickL>(this));
    if (m_RButton) m_RButton->OnPointerClickAction.Add(engine::Delegate<>::Bind<&UISelector::OnClickR>(this));
}

void UISelector::OnDisable() {
    if (m_LButton)
        m_LButton->OnPointerClickAction.Remove(engine::Delegate<>::Bind<&UISelector::OnClickL>(this));
    if (m_RButton)
        m_RButton->OnPointerClickAction.Remove(engine::Delegate<>::Bind<&UISelector::OnClickR>(this));
}

// On a bad index the text shown before stays on screen.
void UISelector::UpdateDisp() {
    // A caller's bad index is reported, not corrected; reading past the texts would be worse.
    if (m_SelectIndex < 0 || static_cast<std::size_t>(m_SelectIndex) >= m_ContentTexts.size()) {
        engine::Debug::LogError("UISelector on '{}': index {} is outside its {} texts", gameObject().name(),
                                m_SelectIndex, m_ContentTexts.size());
        return;
    }
    if (m_ContentText) m_ContentText->SetText(m_ContentTexts[static_cast<std::size_t>(m_SelectIndex)]);
}

void UISelector::OnClickL() {
    const auto n = static_cast<std::int32_t>(m_ContentTexts.size());
    // Without texts there is nothing to step to, and the modulo below would divide by zero.
    if (n == 0) return;
    // Adding n first keeps the dividend from going negative, as % keeps the sign in C++: from
    // index 0 of 3 texts, (0 + 3 - 1) % 3 gives 2, the last one.
    if (m_IsLoop) {
        // With a single text this lands where it started, and nothing is redrawn.
        SetSelectIndex((m_SelectIndex + n - 1) % n);
    } else if (m_SelectIndex > 0) {
        SetSelectIndex(m_SelectIndex - 1);
    }
}

void UISelector::OnClickR() {
    const auto n = static_cast<std::int32_t>(m_ContentTexts.size());
    if (n == 0) return;
    // From index 2 of 3 texts, (2 + 1) % 3 gives 0; without the loop the row stays at 2.
    if (m_IsLoop) {
        SetSelectIndex((m_SelectIndex + 1) % n);
    } else if (m_SelectIndex < n - 1) {
        SetSelectIndex(m_SelectIndex + 1);
    }
}

}  // namespace game
