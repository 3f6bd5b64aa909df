#include "content/ScreenFadeOverlay.h"

#include "content/UiBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/UIScreenFade.h"

namespace content {

namespace {

// Above any screen's canvas, so the cover is drawn and hit first.
constexpr int kSortingOrder = 10000;

}  // namespace

void BuildScreenFadeOverlay(engine::Transform& parent) {
    engine::GameObject& root = CreateUiObject("ScreenFade", parent);
    root.AddComponent<engine::Canvas>().SetSortingOrder(kSortingOrder);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    // As the fade starts: clear and letting touches through, until the first update says otherwise.
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    auto& fade = root.AddComponent<game::UIScreenFade>();
    fade.m_AlphaGroup = &group;
    fade.m_IsBlockTouch = true;

    engine::GameObject& cover = CreateUiObject("Cover", root.transform());
    Stretch(RectOf(cover));
    // The one picture that takes every press: a fading screen lets none through.
    auto& image = cover.AddComponent<engine::Image>();
    image.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    image.SetRaycastTarget(true);
}

}  // namespace content
