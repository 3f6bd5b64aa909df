#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace game {

// Tuning of the touch gestures. Distances are screen pixels and do not scale with the screen;
// times are seconds of scaled frame time. Shared by reference, so the controller reads it at
// each use.
class TouchParam {
public:
    TouchParam();

    [[nodiscard]] float FlickMaxTime() const noexcept { return m_FlickMaxTime; }
    [[nodiscard]] const engine::Vector2& FlickMinRange() const noexcept { return m_FlickMinRange; }
    [[nodiscard]] const engine::Vector2& SwipeMinRange() const noexcept { return m_SwipeMinRange; }

    // The asset from its JSON document, held to every rule of loading; an invalid one is an
    // engine::AssetError "<file>: <field>: <rule>".
    [[nodiscard]] static TouchParam Read(const nlohmann::json& document, const std::string& file);

private:
    float m_FlickMaxTime = 0.3f;                    // フリックとして認めるタッチ時間
    engine::Vector2 m_FlickMinRange{30.0f, 30.0f};  // フリックに最低限必要なスライド距離
    engine::Vector2 m_SwipeMinRange{50.0f, 50.0f};  // スワイプに最低限必要なスライド距離
};

}  // namespace game
