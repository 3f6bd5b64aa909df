#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/BitCast.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// While the layout itself moves transforms, their change hooks must not read it as a user move.
constinit thread_local int g_LayoutDepth = 0;

class LayoutScope {
public:
    LayoutScope() noexcept { ++g_LayoutDepth; }
    ~LayoutScope() { --g_LayoutDepth; }
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;
};

bool SameXY(const Vector3& a, Vector2 b) noexcept {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

// The layout always follows the fields, so a setter that leaves every field as it was has
// nothing to lay out; widgets that assign their layout every frame then cost nothing. Compared by
// bits, so that even a zero changing sign is laid out as before.
bool RectTransform::AssignLayoutField(Vector2& field, Vector2 value) noexcept {
    if (BitCast<std::uint64_t>(field) == BitCast<std::uint64_t>(value)) return false;
    field = value;
    return true;
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (AssignLayoutField(m_AnchorMin, value)) ApplyLayout(true);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (AssignLayoutField(m_AnchorMax, value)) ApplyLayout(true);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    const bool minChanged = AssignLayoutField(m_AnchorMin, min);
    const bool maxChanged = AssignLayoutField(m_AnchorMax, max);
    if (minChanged || maxChanged) ApplyLayout(true);
}

void RectTransform::SetPivot(Vector2 value) {
    if (AssignLayoutField(m_Pivot, value)) ApplyLayout(true);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    // The children sit relative to the pivot, which moves with them.
    if (AssignLayoutField(m_AnchoredPosition, value)) ApplyLayout(false);
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (AssignLayoutField(m_SizeDelta, value)) ApplyLayout(true);
}

Vector2 RectTransform::offsetMin() const noexcept {
    return m_AnchoredPosition - m_SizeDelta * m_Pivot;
}

Vector2 RectTransform::offsetMax() const noexcept {
    return m_AnchoredPosition + m_SizeDelta * (Vector2(1.0f) - m_Pivot);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 shift = value - offsetMin();
    const bool sizeChanged = AssignLayoutField(m_SizeDelta, m_SizeDelta - shift);
    const bool moved =
        AssignLayoutField(m_AnchoredPosition, m_AnchoredPosition + shift * (Vector2(1.0f) - m_Pivot));
    if (sizeChanged || moved) ApplyLayout(true);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 shift = value - offsetMax();
    const bool sizeChanged = AssignLayoutField(m_SizeDelta, m_SizeDelta + shift);
    const bool moved = AssignLayoutField(m_AnchoredPosition, m_AnchoredPosition + shift * m_Pivot);
    if (sizeChanged || moved) ApplyLayout(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const auto i = static_cast<int>(axis);
    Vector2 delta = m_SizeDelta;
    delta[i] = size - ParentRect().size()[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
    SetSizeDelta(delta);
}

Rect RectTransform::ParentRect() const {
    if (const auto* p = ComponentCast<const RectTransform>(parent())) return p->rect();
    return {};  // outside any UI rectangle: anchors collapse onto the parent's origin
}

Vector2 RectTransform::AnchorReference() const {
    const Rect pr = ParentRect();
    return pr.min() + pr.size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
}

Rect RectTransform::rect() const {
    if (m_DrivenByCanvas) {
        if (Canvas* canvas = m_DrivingCanvas.Get()) canvas->FollowScreen();
    }
    const Vector2 size = ParentRect().size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.x, r.y, 0.0f), Vector3(r.x, r.yMax(), 0.0f), Vector3(r.xMax(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.y, 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();  // first: it may lay the canvas out again
    const Matrix4x4 toWorld = localToWorldMatrix();
    for (Vector3& c : corners) c = Vector3(toWorld * Vector4(c, 1.0f));
    return corners;
}

Rect RectTransform::GetScreenRect() const {
    const Canvas* canvas = rootCanvas();
    const Camera* camera = canvas != nullptr ? canvas->eventCamera() : nullptr;
    // Without a camera (an overlay canvas), world units are screen pixels.
    std::array<Vector3, 4> corners = GetWorldCorners();
    if (camera != nullptr) corners = camera->WorldToScreenPoints(corners);
    Vector2 lo(std::numeric_limits<float>::max());
    Vector2 hi(std::numeric_limits<float>::lowest());
    for (const Vector3& c : corners) {
        lo = glm::min(lo, Vector2(c));
        hi = glm::max(hi, Vector2(c));
    }
    return Rect::MinMax(lo, hi);
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c != nullptr && c->isActiveAndEnabled())
            found = c;
    }
    return found;
}

void RectTransform::ApplyLayout(bool children) {
    LayoutScope scope;
    if (!m_DrivenByCanvas) {
        const Vector2 p = AnchorReference() + m_AnchoredPosition;
        m_LaidOutPosition = p;
        m_LayoutParent = parent();
        const Vector3 local = localPosition();
        if (!SameXY(local, p)) SetLocalPosition({p.x, p.y, local.z});
    }
    if (children) ApplyChildrenLayout();
}

void RectTransform::ApplyChildrenLayout() {
    LayoutScope scope;
    for (Transform* child : children()) {
        if (auto* rt = ComponentCast<RectTransform>(child)) rt->ApplyLayout(true);
    }
}

void RectTransform::OnTransformChanged() {
    if (g_LayoutDepth > 0 || m_DrivenByCanvas) return;
    const Vector3 local = localPosition();
    const bool moved = !SameXY(local, m_LaidOutPosition);
    const bool reparented = parent() != m_LayoutParent;
    if (moved) {
        // Someone placed the element directly (a local or world position, or SetParent keeping
        // the world pose): that becomes its anchored position.
        m_LayoutParent = parent();
        m_LaidOutPosition = Vector2(local);
        m_AnchoredPosition = m_LaidOutPosition - AnchorReference();
        if (reparented) ApplyChildrenLayout();  // a new parent may have changed this rectangle's size
    } else if (reparented) {
        ApplyLayout(true);  // re-parented keeping the local pose: the layout fields stay
    }
}

void RectTransform::DriveAsCanvasRoot(Canvas& canvas, Vector2 size, const Vector3& worldPosition,
                                      const Quaternion& worldRotation, float scale) {
    LayoutScope scope;
    const bool relayout = !m_DrivenByCanvas || m_SizeDelta != size || m_Pivot != Vector2(0.5f);
    m_DrivenByCanvas = true;
    m_DrivingCanvas = &canvas;
    m_AnchorMin = m_AnchorMax = Vector2(0.0f);
    m_Pivot = Vector2(0.5f);
    m_AnchoredPosition = Vector2(0.0f);
    m_SizeDelta = size;

    if (position() != worldPosition) SetPosition(worldPosition);
    if (rotation() != worldRotation) SetRotation(worldRotation);
    const Vector3 parentScale = parent() != nullptr ? parent()->lossyScale() : Vector3(1.0f);
    Vector3 local(scale);
    for (int i = 0; i < 3; ++i) {
        if (parentScale[i] != 0.0f) local[i] /= parentScale[i];
    }
    if (localScale() != local) SetLocalScale(local);
    if (relayout) ApplyChildrenLayout();
}

void RectTransform::ReleaseCanvasDrive() {
    m_DrivenByCanvas = false;
    m_DrivingCanvas = nullptr;
    m_LayoutParent = parent();
    m_LaidOutPosition = Vector2(localPosition());
    m_AnchoredPosition = m_LaidOutPosition - AnchorReference();
}

}  // namespace engine
