/*
 * Rebuilds the flat list of UI graphics to draw by walking each root canvas's transform tree.
 * World matrices and the current canvas are handed down the recursion, and Visit appends to
 * m_Items as it goes, so the order of the walk is the draw order. Items hold raw pointers, so they
 * must be collected again once a canvas or graphic goes away.
 */
#include "engine/ui/UiDrawList.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

Matrix4x4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4x4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4x4(1.0f), t.localScale());
}

}  // namespace

void UiDrawList::Collect() {
    m_Items.clear();
    Canvas::GetRootCanvasesTopFirst(m_Canvases);
    // The canvases come topmost first, but what is drawn last ends up on top, so they are walked
    // backwards.
    for (auto it = m_Canvases.rbegin(); it != m_Canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        const Transform& root = canvas.transform();
        // Built down the tree rather than asked of each transform, which would walk up every time.
        const Matrix4x4 parentToWorld = root.parent() ? root.parent()->localToWorldMatrix() : Matrix4x4(1.0f);
        Visit(canvas, root, parentToWorld);
    }
}

void UiDrawList::Visit(const Canvas& canvas, const Transform& node, const Matrix4x4& parentToWorld) {
    if (!node.gameObject().activeInHierarchy()) return;
    const Matrix4x4 localToWorld = parentToWorld * LocalMatrix(node);
    for (const auto& component : node.gameObject().components()) {
        const auto* graphic = ComponentCast<const Graphic>(component.get());
        if (graphic == nullptr || graphic->IsDestroyed() || !graphic->isActiveAndEnabled()) continue;
        const float alpha = graphic->EffectiveAlpha();
        // Skips this graphic alone; the children are still visited below.
        if (alpha <= 0.0f) continue;
        m_Items.push_back({&canvas, graphic, localToWorld, alpha});
    }
    for (const Transform* child : node.children()) Visit(canvas, *child, localToWorld);
}

}  // namespace engine
