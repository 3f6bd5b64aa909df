/*
 * Fits a UI rectangle to the screen's safe area by turning the area's pixel edges into anchor
 * fractions, checked at start and on each update.
 */
#include "game/framework/UISafeArea.h"

#include "engine/core/Debug.h"

namespace game {

void UISafeArea::Awake() {
    m_Rect = GetComponent<engine::RectTransform>();
    if (!m_Rect) engine::Debug::LogError("UISafeArea on '{}' needs a RectTransform", gameObject().name());
}

void UISafeArea::Start() {
    CheckSafeArea();
}

void UISafeArea::Update() {
    CheckSafeArea();
}

void UISafeArea::CheckSafeArea() {
    const engine::DeviceOrientation orientation = engine::Screen::orientation();
    // An unknown orientation cannot tell a turn apart from none, so it is laid out every frame.
    if (orientation != engine::DeviceOrientation::Unknown && orientation == m_PrevOrientation) return;
    m_PrevOrientation = orientation;
    if (!m_Rect) return;

    const engine::Rect area = engine::Screen::safeArea();
    const auto width = static_cast<float>(engine::Screen::width());
    const auto height = static_cast<float>(engine::Screen::height());
    // With no size delta the edges lie exactly on the anchors: an area from x = 100 to 1900 on a
    // 2000 pixel wide screen gives 0.05 and 0.95.
    m_Rect->SetSizeDelta({0.0f, 0.0f});
    m_Rect->SetAnchors({area.x / width, area.y / height}, {area.xMax() / width, area.yMax() / height});
}

}  // namespace game
