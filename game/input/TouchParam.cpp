#include "game/input/TouchParam.h"

#include <vector>

#include <fmt/format.h>

#include "engine/core/AssetReader.h"

namespace game {

// Every default sits at its field.
TouchParam::TouchParam() = default;

TouchParam TouchParam::Read(const nlohmann::json& document, const std::string& file) {
    engine::AssetReader r(document, file);
    TouchParam p;

    // A zero threshold would turn every press into a swipe (a still finger into a swipe up) or a
    // flick, so every threshold must be positive.
    const auto readDistance = [&r](std::string_view key, engine::Vector2& out) {
        if (!r.Has(key)) return;
        std::vector<float> v;
        r.Read(key, v);
        if (v.size() != 2) r.Fail(key, "must be an array of 2 numbers [x, y]");
        if (!(v[0] > 0.0f && v[1] > 0.0f)) {
            r.Fail(key, fmt::format("must be greater than 0 on both axes (is [{}, {}])", v[0], v[1]));
        }
        out = engine::Vector2(v[0], v[1]);
    };
    r.ReadPositive("m_FlickMaxTime", p.m_FlickMaxTime);
    readDistance("m_FlickMinRange", p.m_FlickMinRange);
    readDistance("m_SwipeMinRange", p.m_SwipeMinRange);
    r.RejectUnknownKeys();
    return p;
}

}  // namespace game
