#include "game/battle/BottleWater.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BottleController.h"
#include "game/battle/CharaController.h"

namespace game {
namespace {

// How far from level (the cosine of the bottle's tilt) the column takes to move from one end of
// the body to the other: a bottle on its side holds its water in the middle.
constexpr float kTurnOverBand = 0.25f;

}  // namespace

void BottleWater::Start() {
    m_Controller = GetComponentInParent<BottleController>();
    Refresh();
}

void BottleWater::Update() {
    Refresh();
}

float BottleWater::CurrentRate() const {
    if (m_Controller == nullptr || m_Controller->m_GameTemporaryParam == nullptr) return 0.0f;
    const GameTemporaryParam& record = *m_Controller->m_GameTemporaryParam;
    const bool isPlayer = m_Controller->m_CharaController && m_Controller->m_CharaController->IsPlayer();
    return std::clamp(isPlayer ? record.PlayerWaterRate() : record.EnemyWaterRate(), 0.0f, 1.0f);
}

void BottleWater::Refresh() {
    engine::Transform* bottle = transform().parent();
    if (bottle == nullptr) return;
    const float rate = CurrentRate();
    const float length = m_BodyLength * rate;
    // 1 with the cap up, -1 with it down.
    const float upright = glm::dot(bottle->up(), engine::Vector3(0.0f, 1.0f, 0.0f));
    const float t = engine::Mathf::Clamp01((upright + kTurnOverBand) / (2.0f * kTurnOverBand));
    const float onBase = t * t * (3.0f - 2.0f * t);
    const float baseCentre = m_BodyBottom + length * 0.5f;
    const float capCentre = m_BodyBottom + m_BodyLength - length * 0.5f;
    transform().SetLocalPosition({0.0f, engine::Mathf::Lerp(capCentre, baseCentre, onBase), 0.0f});
    if (rate != m_DrawnRate) {
        m_DrawnRate = rate;
        // An empty bottle draws nothing rather than a flat disc.
        if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(length > 0.0f);
        transform().SetLocalScale({1.0f, std::max(length, 1e-4f), 1.0f});
    }
}

}  // namespace game
