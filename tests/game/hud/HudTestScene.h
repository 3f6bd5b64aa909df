#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace hud_test {

// A frame time that sums exactly, so that frame counts of the default durations are exact.
inline constexpr float kFrame = 1.0f / 64.0f;

// A UI element under the parent, centred at the point (in the parent's units) with that size.
inline engine::RectTransform& MakeElement(engine::Transform& parent, const char* name, engine::Vector2 centre,
                                          engine::Vector2 size) {
    engine::GameObject& object =
        engine::Runtime::Current().CreateGameObject<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetAnchoredPosition(centre);
    rect.SetSizeDelta(size);
    return rect;
}

// A UI element that covers its parent.
inline engine::RectTransform& MakeStretched(engine::Transform& parent, const char* name) {
    engine::GameObject& object =
        engine::Runtime::Current().CreateGameObject<engine::RectTransform>(name, &parent);
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return rect;
}

// An overlay canvas whose units are screen pixels.
inline engine::Transform& MakePixelCanvas() {
    engine::GameObject& object = engine::Runtime::Current().CreateGameObject<engine::RectTransform>("Canvas");
    object.AddComponent<engine::Canvas>().SetScaleMode(engine::Canvas::ScaleMode::ConstantPixelSize);
    return object.transform();
}

}  // namespace hud_test
