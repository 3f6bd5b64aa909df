/*
 * Sizes and places a UI tree's root rectangle from the screen's resolution, the scale mode and an
 * optional camera. Setters that affect layout store their value and end in Refresh, which
 * recomputes the scale factor and then either drives the RectTransform as a root or releases it
 * when another enabled canvas sits above. The cached factor is paired with the screen's resolution
 * version, so a stale one is detected by comparing versions. Render mode and camera are taken from
 * the outermost enabled canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/ComponentCast.h"
#include "engine/core/Debug.h"
#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::SetRenderMode(RenderMode mode) {
    m_RenderMode = mode;
    Refresh();
}

Camera* Canvas::worldCamera() const noexcept {
    return m_WorldCamera.Get();
}

void Canvas::SetWorldCamera(Camera* camera) {
    m_WorldCamera = camera;
    Refresh();
}

void Canvas::SetPlaneDistance(float distance) {
    m_PlaneDistance = distance;
    Refresh();
}

void Canvas::SetScaleMode(ScaleMode mode) {
    m_ScaleMode = mode;
    Refresh();
}

void Canvas::SetReferenceResolution(Vector2 resolution) {
    // Written as a negated test so that NaN is rejected too; both sizes are divisors in
    // ComputeScaleFactor.
    if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
        throw std::invalid_argument("Canvas reference resolution must be positive");
    }
    m_ReferenceResolution = resolution;
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_Match = Mathf::Clamp01(match);
    Refresh();
}

void Canvas::SetConstantScaleFactor(float factor) {
    if (!(factor > 0.0f)) throw std::invalid_argument("Canvas scale factor must be positive");
    m_ConstantScaleFactor = factor;
    Refresh();
}

Rect Canvas::pixelRect() const noexcept {
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (const auto* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled()) {
            return false;
        }
    }
    return true;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on to the top without stopping at the first match, so the outermost enabled
    // canvas wins; with none above, the canvas is its own root.
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (const auto* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled())
            root = c;
    }
    return *root;
}

Camera* Canvas::eventCamera() const {
    const Canvas& root = rootCanvas();
    if (root.m_RenderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    Camera* camera = root.m_WorldCamera.Get();
    return camera != nullptr && camera->isActiveAndEnabled() ? camera : nullptr;
}

RectTransform* Canvas::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

float Canvas::ComputeScaleFactor() const {
    if (m_ScaleMode == ScaleMode::ConstantPixelSize) return m_ConstantScaleFactor;
    if (m_ScaleMode == ScaleMode::ScaleWithShortSide) {
        const auto shortSide = static_cast<float>(std::min(Screen::width(), Screen::height()));
        return shortSide / std::min(m_ReferenceResolution.x, m_ReferenceResolution.y);
    }
    // Blending logarithms makes opposite ratios cancel: at twice the reference width and half its
    // height, the logs are 1 and -1, so a match of 0.5 gives 2^0 = 1, where a plain average would
    // give 1.25.
    const float logWidth = std::log2(static_cast<float>(Screen::width()) / m_ReferenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::height()) / m_ReferenceResolution.y);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, m_Match));
}

float Canvas::scaleFactor() const {
    // A stale cache is bypassed, not updated, because this method is const; Refresh stores the new
    // value.
    return m_ScreenVersion == Screen::resolutionVersion() ? m_ScaleFactor : ComputeScaleFactor();
}

void Canvas::Refresh() {
    // First, so that the layout below, which reads the root's rectangle, does not refresh again.
    m_ScreenVersion = Screen::resolutionVersion();
    m_ScaleFactor = ComputeScaleFactor();
    RectTransform* rt = rectTransform();
    // The factor and version are already stored here, so a disabled canvas still reports its
    // scale; OnEnable refreshes again to do the layout.
    if (rt == nullptr || !isActiveAndEnabled()) return;
    if (!isRootCanvas()) {
        // A canvas that was a root until one above it was enabled still holds its driven
        // placement, which is given up here.
        if (rt->m_DrivenByCanvas) rt->ReleaseCanvasDrive();
        return;
    }
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    // A 540x1200 screen at factor 0.5 gives a canvas of 1080x2400 units.
    const Vector2 size(width / m_ScaleFactor, height / m_ScaleFactor);

    if (const Camera* camera = eventCamera()) {
        const Transform& view = camera->transform();
        // The view's height in world units at the plane's distance; divided by size.y it gives
        // world units per canvas unit. With a 60 degree view at distance 100 it is about 115.5.
        const float viewHeight =
            camera->orthographic()
                ? 2.0f * camera->orthographicSize()
                : 2.0f * m_PlaneDistance * std::tan(camera->fieldOfView() * 0.5f * Mathf::Deg2Rad);
        rt->DriveAsCanvasRoot(*this, size, view.position() + view.forward() * m_PlaneDistance,
                              view.rotation(), viewHeight / size.y);
    } else {
        rt->DriveAsCanvasRoot(*this, size, Vector3(width * 0.5f, height * 0.5f, 0.0f), Quaternion(1, 0, 0, 0),
                              m_ScaleFactor);
    }
}

void Canvas::FollowScreen() {
    if (m_ScreenVersion != Screen::resolutionVersion()) Refresh();
}

void Canvas::RefreshAll() {
    const std::vector<Canvas*>& enabled = EnabledComponents<Canvas>::Current();
    // Indexing with a fresh size each pass avoids holding iterators, which a change to the list
    // during a refresh could invalidate.
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        if (!enabled[i]->IsDestroyed()) enabled[i]->Refresh();
    }
}

void Canvas::GetRootCanvasesTopFirst(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : EnabledComponents<Canvas>::Current()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->m_SortingOrder != b->m_SortingOrder) return a->m_SortingOrder > b->m_SortingOrder;
        // std::sort is not stable, so the instance ID settles equal sorting orders the same way
        // each time.
        return a->GetInstanceID() > b->GetInstanceID();
    });
}

void Canvas::Awake() {
    if (rectTransform() == nullptr) {
        Debug::LogWarning("Canvas on '{}' needs a RectTransform; it lays nothing out", gameObject().name());
    }
}

void Canvas::OnEnable() {
    EnabledComponents<Canvas>::Add(*this);
    Refresh();
}

void Canvas::OnDisable() {
    EnabledComponents<Canvas>::Remove(*this);
    if (RectTransform* rt = rectTransform(); rt != nullptr && rt->m_DrivenByCanvas) rt->ReleaseCanvasDrive();
}

}  // namespace engine
