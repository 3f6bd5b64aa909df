#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A label: UTF-8 text laid out in the element's rectangle by the renderer. Lines break at '\n'
// only; text wider than the rectangle runs over its edges, placed by the alignment.
class Text final : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };
    enum class FontStyle { Normal, Bold };

    [[nodiscard]] const std::string& text() const noexcept { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    // In canvas units; never below 0.
    [[nodiscard]] int fontSize() const noexcept { return m_FontSize; }
    void SetFontSize(int size) noexcept { m_FontSize = size < 0 ? 0 : size; }
    [[nodiscard]] Alignment alignment() const noexcept { return m_Alignment; }
    void SetAlignment(Alignment alignment) noexcept { m_Alignment = alignment; }
    [[nodiscard]] FontStyle fontStyle() const noexcept { return m_FontStyle; }
    void SetFontStyle(FontStyle style) noexcept { m_FontStyle = style; }

private:
    std::string m_Text;
    int m_FontSize = 14;
    Alignment m_Alignment = Alignment::UpperLeft;
    FontStyle m_FontStyle = FontStyle::Normal;
};

}  // namespace engine
