#pragma once

#include <utility>

#include "engine/core/Rect.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite drawn over the element's rectangle; with no sprite, a plain block of the colour.
// A Filled image shows only fillAmount of the sprite, cut as the fill method says; the renderer
// honours the fill settings, this class only keeps them consistent.
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    [[nodiscard]] const Sprite& sprite() const noexcept { return m_Sprite; }
    void SetSprite(Sprite sprite) noexcept { m_Sprite = std::move(sprite); }

    [[nodiscard]] Type type() const noexcept { return m_Type; }
    void SetType(Type type) noexcept { m_Type = type; }
    [[nodiscard]] FillMethod fillMethod() const noexcept { return m_FillMethod; }
    void SetFillMethod(FillMethod method) noexcept { m_FillMethod = method; }
    // Kept in [0, 1]; NaN reads as empty.
    [[nodiscard]] float fillAmount() const noexcept { return m_FillAmount; }
    void SetFillAmount(float amount) noexcept;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left. Other values wrap into those.
    [[nodiscard]] int fillOrigin() const noexcept { return m_FillOrigin; }
    void SetFillOrigin(int origin) noexcept { m_FillOrigin = origin; }
    [[nodiscard]] bool fillClockwise() const noexcept { return m_FillClockwise; }
    void SetFillClockwise(bool value) noexcept { m_FillClockwise = value; }

    [[nodiscard]] bool preserveAspect() const noexcept { return m_PreserveAspect; }
    void SetPreserveAspect(bool value) noexcept { m_PreserveAspect = value; }

    // Sizes the rectangle to the sprite's pixel size, pinning it to its anchor point first
    // (anchorMax = anchorMin) so that the size is exact. Nothing happens without a sprite.
    void SetNativeSize();

    // The part of the rectangle, in local space, that the sprite covers: all of it, or with
    // preserveAspect the largest part of the sprite's proportions, placed by the pivot.
    [[nodiscard]] Rect GetDrawRect() const;

private:
    Sprite m_Sprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    float m_FillAmount = 1.0f;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
};

}  // namespace engine
