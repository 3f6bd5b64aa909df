#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/ButtonController.h"

namespace content {

// Fits the setting screen to the room its safe area leaves: the heading with the player's wins
// on top, the start button at the bottom and the option rows between them, in one column on a
// portrait screen and in two side by side on a wide one. Rows, arrows and fonts shrink to what
// fits, but an arrow never below kMinButtonSide, so that a finger still hits it.
//
// Every rectangle it places is anchored at the lower left of the area's rectangle. It lays out
// again whenever the area's size or the number of rows changes (a turn of the phone, F11).
class SettingScreenLayout final : public engine::Behaviour {
public:
    // 48 points at the 540-point-wide default, in units of the 1080-wide reference.
    static constexpr float kMinButtonSide = 96.0f;

    // Where everything goes for an area of this size, in the area's own units from its lower left.
    struct Plan {
        engine::Rect heading;
        engine::Rect wins;  // the player's clear counts, under the heading
        engine::Rect start;
        std::vector<engine::Rect> rows;
        float arrowSide = 0.0f;  // the square arrows at both ends of a row's lower part
        float titleHeight = 0.0f;  // the row's upper part
        float fontScale = 1.0f;  // of the row and start texts, against the tallest rows
        float headingFontScale = 1.0f;
    };
    [[nodiscard]] static Plan Compute(engine::Vector2 area, int rowCount);

    // Authored
    engine::Ref<engine::RectTransform> m_Area;  // the safe area
    engine::Ref<engine::RectTransform> m_Heading;
    engine::Ref<engine::RectTransform> m_Wins;
    engine::Ref<engine::RectTransform> m_RowParent;  // stretched over the area; holds the rows
    engine::Ref<game::ButtonController> m_StartButton;

protected:
    void Update() override;

private:
    void Apply(const Plan& plan);

    engine::Vector2 m_LaidOutSize{0.0f, 0.0f};
    int m_LaidOutRows = -1;
};

}  // namespace content
