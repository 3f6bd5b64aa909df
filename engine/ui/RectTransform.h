#pragma once

#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Canvas;

// The transform of a UI element: a rectangle laid out inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle; equal anchors pin the element to a point,
// different ones stretch it. The pivot (a fraction of the element's own size) is the point that
// anchoredPosition places, relative to the anchors, and the origin of the element's local space.
// sizeDelta is the size beyond the anchors' span. The layout fields are the truth: the inherited
// local position follows them (its x and y are the pivot's position in the parent's local space),
// and assigning a local or world position instead moves anchoredPosition to match. Sibling order
// is the draw order: later siblings are drawn on top and hit first.
class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;

    [[nodiscard]] Vector2 anchorMin() const noexcept { return m_AnchorMin; }
    void SetAnchorMin(Vector2 value);
    [[nodiscard]] Vector2 anchorMax() const noexcept { return m_AnchorMax; }
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    [[nodiscard]] Vector2 pivot() const noexcept { return m_Pivot; }
    void SetPivot(Vector2 value);
    [[nodiscard]] Vector2 anchoredPosition() const noexcept { return m_AnchoredPosition; }
    void SetAnchoredPosition(Vector2 value);
    [[nodiscard]] Vector2 sizeDelta() const noexcept { return m_SizeDelta; }
    void SetSizeDelta(Vector2 value);

    // The lower-left and upper-right corners relative to the anchors' corners.
    [[nodiscard]] Vector2 offsetMin() const noexcept;
    void SetOffsetMin(Vector2 value);
    [[nodiscard]] Vector2 offsetMax() const noexcept;
    void SetOffsetMax(Vector2 value);

    // Makes the rectangle this wide or tall with its current anchors, keeping the pivot in place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own local space (origin at the pivot).
    [[nodiscard]] Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    [[nodiscard]] std::array<Vector3, 4> GetLocalCorners() const;
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;
    // The screen-pixel bounds of the world corners, seen through the root canvas's camera.
    [[nodiscard]] Rect GetScreenRect() const;

    // The root canvas this element is drawn by; null outside any canvas.
    [[nodiscard]] Canvas* rootCanvas() const;

protected:
    void OnTransformChanged() override;

private:
    friend class Canvas;

    // Stores the value; false when the field already held exactly that.
    static bool AssignLayoutField(Vector2& field, Vector2 value) noexcept;
    [[nodiscard]] Rect ParentRect() const;
    [[nodiscard]] Vector2 AnchorReference() const;
    // Moves this element to where its fields put it; then lays out the children when asked.
    void ApplyLayout(bool children);
    void ApplyChildrenLayout();
    // A root canvas places its own rectangle over the screen.
    void DriveAsCanvasRoot(Canvas& canvas, Vector2 size, const Vector3& position, const Quaternion& rotation,
                           float scale);
    // Back to an ordinary element, keeping where the canvas left it.
    void ReleaseCanvasDrive();

    Vector2 m_AnchorMin{0.5f};
    Vector2 m_AnchorMax{0.5f};
    Vector2 m_Pivot{0.5f};
    Vector2 m_AnchoredPosition{0.0f};
    Vector2 m_SizeDelta{100.0f};
    // What the layout last wrote to the local position; anything else was assigned by a user.
    Vector2 m_LaidOutPosition{0.0f};
    const Transform* m_LayoutParent = nullptr;
    bool m_DrivenByCanvas = false;
    // The canvas driving this rectangle, asked to catch up with the screen before it is read.
    Ref<Canvas> m_DrivingCanvas;
};

}  // namespace engine
