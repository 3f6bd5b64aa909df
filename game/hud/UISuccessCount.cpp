/*
 * Clones the marker template under the parent once, at start, and gives each copy the lead it
 * stands for; after that the copies redraw themselves.
 */
#include "game/hud/UISuccessCount.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace game {

void UISuccessCount::Start() {
    if (m_GameTemporaryParam == nullptr || !m_MarkerBaseObj || !m_MarkerParent) {
        engine::Debug::LogError("UISuccessCount on '{}' lacks its match record, marker template or parent",
                                gameObject().name());
        return;
    }
    const int need = m_GameTemporaryParam->GetNeedSuccessCount();
    m_Markers.reserve(static_cast<std::size_t>(2 * need + 1));
    for (int i = 0; i <= 2 * need; ++i) {
        engine::GameObject& copy = engine::Instantiate(m_MarkerBaseObj, m_MarkerParent.Get());
        auto* marker = copy.GetComponentInChildren<UISuccessMarker>();
        if (marker == nullptr) {
            // Every copy would lack it alike.
            engine::Debug::LogError("Marker template '{}' carries no UISuccessMarker",
                                    m_MarkerBaseObj.name());
            return;
        }
        // A need of 3 runs i from 0 to 6 and hands out 3, 2, 1, 0, -1, -2, -3, so the middle copy
        // stands for a level score.
        marker->Setup(need - i);
        m_Markers.emplace_back(marker);
    }
}

}  // namespace game
