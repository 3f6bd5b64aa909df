/*
 * Works out a graphic's final alpha from the CanvasGroups on and above it, and finds its rectangle
 * and root canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Graphic::EffectiveAlpha() const {
    float alpha = m_Color.a;
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        bool isolated = false;
        for (const auto& c : t->gameObject().components()) {
            const auto* group = ComponentCast<const CanvasGroup>(c.get());
            if (group == nullptr || !group->isActiveAndEnabled()) continue;
            alpha *= group->alpha();
            // Noted without stopping at once, so every enabled group on this object still counts.
            // Colour 0.8 under groups of 0.5 and 0.5 gives 0.2; if the nearer isolates, 0.4.
            isolated = isolated || group->ignoreParentGroups();
        }
        if (isolated) break;
    }
    return alpha;
}

RectTransform* Graphic::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr ? rt->rootCanvas() : nullptr;
}

}  // namespace engine
