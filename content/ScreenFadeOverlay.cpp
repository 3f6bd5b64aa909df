#include "content/ScreenFadeOverlay.h"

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
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject& root = runtime.CreateGameObject<engine::RectTransform>("ScreenFade", &parent);
    root.AddComponent<engine::Canvas>().SetSortingOrder(kSortingOrder);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    // As the fade starts: clear and letting touches through, until the first update says otherwise.
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    auto& fade = root.AddComponent<game::UIScreenFade>();
    fade.m_AlphaGroup = &group;
    fade.m_IsBlockTouch = true;

    engine::GameObject& cover = runtime.CreateGameObject<engine::RectTransform>("Cover", &root.transform());
    auto& rect = static_cast<engine::RectTransform&>(cover.transform());
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& image = cover.AddComponent<engine::Image>();
    image.SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    image.SetRaycastTarget(true);
}

}  // namespace content
