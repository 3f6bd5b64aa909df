#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

// The root of a UI tree, on an object with a RectTransform. A root canvas lays its rectangle over
// the whole screen in canvas units (screen pixels divided by the scale factor) and places it:
//   ScreenSpaceOverlay: world units are screen pixels, the canvas on the z = 0 plane;
//   ScreenSpaceCamera:  facing its camera, planeDistance in front of it, filling the view; with no
//                       usable camera it falls back to the overlay placement.
// A canvas below another enabled canvas belongs to that one's tree: only the root places and
// sorts. Root canvases with a higher sortingOrder are drawn on top (and hit first); among equal
// orders the newer canvas is on top.
//
// Layout follows the screen's resolution at once: the canvas keeps the screen's resolutionVersion
// it laid out for, and its scale factor or any rectangle below it read after a change lays it out
// again first. It follows the camera whenever Refresh runs: on enabling, on any setter, and in the
// EventSystem's PreUpdate and LateUpdate.
class Canvas final : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    // ScaleWithScreenSize blends the width and height ratios to the reference resolution
    // geometrically: match 0 follows the width, 1 the height. ScaleWithShortSide follows the
    // screen's shorter side against the reference's, whichever way the screen is held, so that a
    // control keeps its size in proportion to the phone when it is turned.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ScaleWithShortSide };

    [[nodiscard]] RenderMode renderMode() const noexcept { return m_RenderMode; }
    void SetRenderMode(RenderMode mode);
    [[nodiscard]] Camera* worldCamera() const noexcept;
    void SetWorldCamera(Camera* camera);
    [[nodiscard]] float planeDistance() const noexcept { return m_PlaneDistance; }
    void SetPlaneDistance(float distance);
    [[nodiscard]] int sortingOrder() const noexcept { return m_SortingOrder; }
    void SetSortingOrder(int order) noexcept { m_SortingOrder = order; }

    [[nodiscard]] ScaleMode scaleMode() const noexcept { return m_ScaleMode; }
    void SetScaleMode(ScaleMode mode);
    [[nodiscard]] Vector2 referenceResolution() const noexcept { return m_ReferenceResolution; }
    // Both sizes must be positive (std::invalid_argument otherwise).
    void SetReferenceResolution(Vector2 resolution);
    [[nodiscard]] float matchWidthOrHeight() const noexcept { return m_Match; }
    void SetMatchWidthOrHeight(float match);  // kept in [0, 1]
    // The factor used in ConstantPixelSize mode; must be positive.
    void SetConstantScaleFactor(float factor);

    // Screen pixels per canvas unit.
    [[nodiscard]] float scaleFactor() const;
    // The area the canvas covers, in screen pixels.
    [[nodiscard]] Rect pixelRect() const noexcept;

    [[nodiscard]] bool isRootCanvas() const;
    [[nodiscard]] const Canvas& rootCanvas() const;
    // The camera that sees this canvas's tree; null for the overlay, where world = screen pixels.
    [[nodiscard]] Camera* eventCamera() const;

    // Re-lays the canvas over the screen and in front of its camera.
    void Refresh();
    // Refreshes when the screen's resolution changed since the last refresh.
    void FollowScreen();
    static void RefreshAll();
    // The enabled root canvases, top-most first. Fills a caller's buffer so that it can be reused.
    static void GetRootCanvasesTopFirst(std::vector<Canvas*>& out);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    [[nodiscard]] RectTransform* rectTransform() const;
    [[nodiscard]] float ComputeScaleFactor() const;

    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_WorldCamera;
    float m_PlaneDistance = 100.0f;
    int m_SortingOrder = 0;
    ScaleMode m_ScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 m_ReferenceResolution{1080.0f, 1920.0f};
    float m_Match = 0.0f;
    float m_ConstantScaleFactor = 1.0f;
    float m_ScaleFactor = 1.0f;
    // The screen's resolutionVersion at the last refresh.
    std::uint64_t m_ScreenVersion = 0;
};

}  // namespace engine
