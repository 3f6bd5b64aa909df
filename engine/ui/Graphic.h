#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

// Something a canvas draws over its RectTransform. Enabled graphics with raycastTarget set are
// what the EventSystem hits.
class Graphic : public Behaviour {
public:
    [[nodiscard]] const Color& color() const noexcept { return m_Color; }
    void SetColor(const Color& color) noexcept { m_Color = color; }
    [[nodiscard]] bool raycastTarget() const noexcept { return m_RaycastTarget; }
    void SetRaycastTarget(bool value) noexcept { m_RaycastTarget = value; }

    // The colour's alpha times the alpha of every enabled CanvasGroup on this object and above,
    // up to and including the first group that ignores its parents.
    [[nodiscard]] float EffectiveAlpha() const;

    // Null when the object has a plain Transform.
    [[nodiscard]] RectTransform* rectTransform() const;
    // The root canvas that draws this graphic; null outside any canvas.
    [[nodiscard]] Canvas* canvas() const;

protected:
    Graphic() = default;

private:
    Color m_Color{};
    bool m_RaycastTarget = true;
};

}  // namespace engine
