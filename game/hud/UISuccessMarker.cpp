/*
 * Redraws one marker whenever the lead changes. Setup and OnEnable both draw the current lead and
 * then ask for the subscription, whichever runs first, and OnDisable drops it again.
 */
#include "game/hud/UISuccessMarker.h"

#include "engine/core/Action.h"

namespace game {

void UISuccessMarker::Setup(std::int32_t needSuccessCount) {
    m_NeedSuccessCount = needSuccessCount;
    if (m_GameTemporaryParam != nullptr) Show(m_GameTemporaryParam->SubSuccessCount());
    SwitchEvent(true);
}

void UISuccessMarker::OnEnable() {
    // A lead that changed while the marker was hidden must not leave it showing the old one.
    if (m_GameTemporaryParam != nullptr) Show(m_GameTemporaryParam->SubSuccessCount());
    SwitchEvent(true);
}

void UISuccessMarker::OnDisable() {
    SwitchEvent(false);
}

void UISuccessMarker::OnChangeSubSuccessCount(int subSuccessCount) {
    Show(subSuccessCount);
}

void UISuccessMarker::Show(int subSuccessCount) {
    if (!m_MarkerImage) return;
    // Equality, not a threshold: at a lead of 2 the marker for 2 is lit and the one for 1 is off.
    m_MarkerImage->SetSprite(subSuccessCount == m_NeedSuccessCount ? m_OnSprite : m_OffSprite);
}

void UISuccessMarker::SwitchEvent(bool isRegist) {
    // Asking for the state already held ends here, so OnEnable followed by Setup adds one handler,
    // not two.
    if (m_GameTemporaryParam == nullptr || isRegist == m_IsRegistedEvent) return;
    const auto handler = engine::Delegate<int>::Bind<&UISuccessMarker::OnChangeSubSuccessCount>(this);
    if (isRegist) {
        m_GameTemporaryParam->OnChangeSubSuccessCountAction.Add(handler);
    } else {
        m_GameTemporaryParam->OnChangeSubSuccessCountAction.Remove(handler);
    }
    m_IsRegistedEvent = isRegist;
}

}  // namespace game
