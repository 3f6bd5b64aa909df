/*
 * Keeps the setting screen's parts fitted to an area whose size may change at run time. Update
 * compares the area's size and the number of rows with those of the last layout and stops there
 * when both are the same. Otherwise Compute turns them into a plan of rectangles and font scales,
 * and Apply writes that plan to the widgets. Compute touches no object, so its result depends on
 * its two arguments alone.
 */
#include "content/SettingScreenLayout.h"

#include <algorithm>
#include <cmath>

#include "content/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/scenes/UISelector.h"

namespace content {

namespace {

using engine::Rect;
using engine::Vector2;

// The roomiest layout, that of the 1080 x 1920 reference; everything shrinks from it.
constexpr float kSide = 60.0f;
constexpr float kColumnGap = 80.0f;
constexpr float kRowHeight = 260.0f;
constexpr float kRowGap = 40.0f;
constexpr float kArrowSide = 160.0f;
constexpr Vector2 kStartSize{640.0f, 200.0f};
constexpr float kStartGap = 40.0f;  // between the lowest row and the start button
constexpr float kHeadingHeight = 360.0f;
constexpr float kHeadingTitleShare = 0.62f;  // of the heading's height; the wins line has the rest
// A screen this much wider than tall gets two columns of rows.
constexpr float kTwoColumnAspect = 1.25f;

// Font sizes at the roomiest layout.
constexpr float kTitleFont = 64.0f;
constexpr float kContentFont = 80.0f;
constexpr float kArrowFont = 96.0f;
constexpr float kStartFont = 96.0f;
constexpr float kHeadingFont = 120.0f;
constexpr float kWinsFont = 52.0f;
// A heading 200 high has a scale of 0.56, which would bring the wins text down to 29; this floor
// holds it at 52 * 0.8, rounded to 42.
constexpr float kMinWinsFontScale = 0.8f;

// Null in gives null out, so Apply needs one test for a reference that may be unset.
engine::RectTransform* RectOf(engine::Component* component) {
    return component != nullptr ? engine::ComponentCast<engine::RectTransform>(&component->transform()) : nullptr;
}

// Laid out from the parent's lower left corner.
void Place(engine::RectTransform& rect, const Rect& where) {
    Pin(rect, {0.0f, 0.0f}, {0.0f, 0.0f}, where.min(), where.size());
}

// Rounds to the nearest whole size; a missing text is skipped.
void SetFont(engine::Text* text, float size) {
    if (text != nullptr) text->SetFontSize(static_cast<int>(std::lround(size)));
}

// A button's caption is a label on a child.
void SetCaptionFont(game::ButtonController* button, float size) {
    if (button != nullptr) SetFont(button->gameObject().GetComponentInChildren<engine::Text>(), size);
}

// Counts by the same component that Apply looks for, so that other children of the parent neither
// take a rectangle nor shrink the rows.
int CountRows(const engine::Transform& parent) {
    int rows = 0;
    for (const engine::Transform* child : parent.children()) {
        if (child->gameObject().GetComponent<game::UISelector>() != nullptr) ++rows;
    }
    return rows;
}

}  // namespace

SettingScreenLayout::Plan SettingScreenLayout::Compute(Vector2 area, int rowCount) {
    const float w = area.x;
    const float h = area.y;
    Plan plan;
    // 1920 x 1080 gets two columns, as 1920 is at least 1.25 * 1080 = 1350; 1080 x 1920 gets one.
    const int columns = w >= kTwoColumnAspect * h ? 2 : 1;
    // Rounds up, so 5 rows in two columns make 3 per column. The minimum of 1 keeps the divisions
    // below valid when there are no rows.
    const int perColumn = std::max(1, (rowCount + columns - 1) / columns);

    // On a 1080 x 1920 area the heading is 307.2 high, the start button 172.8 and the margin under
    // it 96.
    const float headingHeight = std::clamp(0.16f * h, 200.0f, kHeadingHeight);
    const float startHeight = std::clamp(0.09f * h, 120.0f, kStartSize.y);
    const float startWidth = std::min(kStartSize.x, w - 2.0f * kSide);
    const float bottom = std::clamp(0.05f * h, 40.0f, 120.0f);
    plan.headingFontScale = headingHeight / kHeadingHeight;
    plan.heading = {0.0f, h - headingHeight * kHeadingTitleShare, w, headingHeight * kHeadingTitleShare};
    plan.wins = {kSide, h - headingHeight, w - 2.0f * kSide, headingHeight * (1.0f - kHeadingTitleShare)};
    plan.start = {(w - startWidth) * 0.5f, bottom, startWidth, startHeight};

    // The rows fill what the heading and the start button leave, from the top down.
    const float top = h - headingHeight;
    const float room = top - (bottom + startHeight + kStartGap);
    // With those heights the rows have 1304 to share: 4 rows keep the full pitch of 300, while 5
    // rows get 260.8 each.
    const float pitch = std::min(kRowHeight + kRowGap, room / static_cast<float>(perColumn));
    // Splits the pitch between row and gap as 260 to 40, so both shrink together: a pitch of 260.8
    // gives a row of about 226.
    const float rowHeight = pitch * kRowHeight / (kRowHeight + kRowGap);
    // The arrow reaches its minimum of 96 at a row height of 156. In lower rows the title alone
    // gives up height, down to 0.
    plan.arrowSide = std::clamp(rowHeight * kArrowSide / kRowHeight, kMinButtonSide, kArrowSide);
    plan.titleHeight = std::max(0.0f, rowHeight - plan.arrowSide);
    plan.fontScale = std::min(1.0f, rowHeight / kRowHeight);
    const float columnWidth = (w - 2.0f * kSide - static_cast<float>(columns - 1) * kColumnGap) /
                              static_cast<float>(columns);
    plan.rows.reserve(static_cast<std::size_t>(rowCount));
    for (int i = 0; i < rowCount; ++i) {
        const int column = i / perColumn;
        const int line = i % perColumn;
        plan.rows.push_back({kSide + static_cast<float>(column) * (columnWidth + kColumnGap),
                             top - static_cast<float>(line) * pitch - rowHeight, columnWidth, rowHeight});
    }
    return plan;
}

void SettingScreenLayout::Update() {
    if (!m_Area || !m_RowParent) return;
    const Vector2 size = m_Area->rect().size();
    const int rows = CountRows(*m_RowParent);
    // The row count starts at -1, which no real count equals, so the first pass lays out even when
    // there are no rows.
    if (size == m_LaidOutSize && rows == m_LaidOutRows) return;
    m_LaidOutSize = size;
    m_LaidOutRows = rows;
    Apply(Compute(size, rows));
}

void SettingScreenLayout::Apply(const Plan& plan) {
    if (m_Heading) {
        Place(*m_Heading, plan.heading);
        SetFont(m_Heading->gameObject().GetComponent<engine::Text>(), kHeadingFont * plan.headingFontScale);
    }
    if (m_Wins) {
        Place(*m_Wins, plan.wins);
        // Kept readable when a wide screen leaves the heading little height.
        SetFont(m_Wins->gameObject().GetComponent<engine::Text>(),
                kWinsFont * std::max(plan.headingFontScale, kMinWinsFontScale));
    }
    if (engine::RectTransform* start = RectOf(m_StartButton.Get())) {
        Place(*start, plan.start);
        // The caption follows the button's own height, not the rows' scale: 172.8 of 200 gives a
        // font of 83.
        SetCaptionFont(m_StartButton.Get(), kStartFont * std::min(1.0f, plan.start.height / kStartSize.y));
    }
    std::size_t index = 0;
    for (engine::Transform* child : m_RowParent->children()) {
        auto* row = child->gameObject().GetComponent<game::UISelector>();
        auto* rowRect = engine::ComponentCast<engine::RectTransform>(child);
        // A skipped child does not advance the index, so the rows take the plan's rectangles in
        // child order without holes.
        if (row == nullptr || rowRect == nullptr || index >= plan.rows.size()) continue;
        Place(*rowRect, plan.rows[index++]);
        if (engine::RectTransform* title = RectOf(row->m_TitleText.Get())) {
            title->SetSizeDelta({0.0f, plan.titleHeight});
        }
        if (engine::RectTransform* content = RectOf(row->m_ContentText.Get())) {
            // The size delta is relative to the anchors: the negative width takes off one arrow's
            // side for each end of the row.
            content->SetSizeDelta({-2.0f * plan.arrowSide, plan.arrowSide});
        }
        for (game::ButtonController* arrow : {row->m_LButton.Get(), row->m_RButton.Get()}) {
            if (engine::RectTransform* arrowRect = RectOf(arrow)) {
                arrowRect->SetSizeDelta({plan.arrowSide, plan.arrowSide});
            }
            // Scaled by the arrow's side, since that stops shrinking before the row does: at 96 of
            // 160 the font is 58.
            SetCaptionFont(arrow, kArrowFont * plan.arrowSide / kArrowSide);
        }
        SetFont(row->m_TitleText.Get(), kTitleFont * plan.fontScale);
        SetFont(row->m_ContentText.Get(), kContentFont * plan.fontScale);
    }
}

}  // namespace content
