#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/GameTemporaryParam.h"
#include "game/hud/UISuccessMarker.h"

namespace game {

// Builds the tug-of-war row once per match: 2N + 1 markers for the leads +N down to -N, in that
// order under the marker parent, whose layout arranges them. The markers then follow the lead
// by themselves.
class UISuccessCount final : public engine::Behaviour {
public:
    // The markers created, in creation order (+N first).
    [[nodiscard]] const std::vector<engine::Ref<UISuccessMarker>>& Markers() const noexcept {
        return m_Markers;
    }

    // Authored
    GameTemporaryParam* m_GameTemporaryParam = nullptr;
    engine::ObjectTemplate m_MarkerBaseObj;  // one marker, carrying a UISuccessMarker
    engine::Ref<engine::Transform> m_MarkerParent;

protected:
    void Start() override;

private:
    std::vector<engine::Ref<UISuccessMarker>> m_Markers;
};

}  // namespace game
