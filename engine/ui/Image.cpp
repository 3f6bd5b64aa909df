/*
 * Keeps an image's fill amount in range and fits its rectangle to the sprite, either by resizing
 * the element or by computing a smaller area to draw in.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) noexcept {
    m_FillAmount = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || !m_Sprite) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({static_cast<float>(m_Sprite.width()), static_cast<float>(m_Sprite.height())});
}

Rect Image::GetDrawRect() const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return {};
    Rect r = rt->rect();
    if (!m_PreserveAspect || !m_Sprite || m_Sprite.width() <= 0 || m_Sprite.height() <= 0) return r;
    const float spriteAspect = static_cast<float>(m_Sprite.width()) / static_cast<float>(m_Sprite.height());
    if (r.height <= 0.0f || r.width <= 0.0f) return r;
    const Vector2 pivot = rt->pivot();
    // A rectangle wider in proportion than the sprite keeps its height, otherwise its width. For
    // 200 x 100 and a square sprite the width becomes 100, and a pivot of 0.5 moves x by 50.
    if (r.width / r.height > spriteAspect) {
        const float width = r.height * spriteAspect;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    } else {
        const float height = r.width / spriteAspect;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    }
    return r;
}

}  // namespace engine
