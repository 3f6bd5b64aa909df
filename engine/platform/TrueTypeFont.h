#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

// A TrueType font file, mapped into memory once, that rasterises UTF-8 text at a pixel size into
// an 8-bit coverage bitmap. The pixel size is the em square, and the line metrics are rounded as
// FreeType rounds them, so text keeps the boxes it had when SDL2_ttf drew it. Glyphs start on
// whole pixels with their advances rounded, which keeps stems sharp; pairs are kerned from the
// font's kerning tables. A character the font lacks is drawn as the font's missing-glyph box.
class TrueTypeFont {
public:
    enum class LineAlign { Left = 0, Center = 1, Right = 2 };

    // In pixels at one size; descent is at or below 0, the baseline's distance to the lowest point.
    struct Metrics {
        int ascent = 0;
        int descent = 0;
        int height = 0;    // one line's box
        int lineSkip = 0;  // baseline to baseline
    };

    // Coverage 0 (none) to 255 (full), rows from the top, width bytes each.
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;
        [[nodiscard]] std::uint8_t at(int x, int y) const {
            return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        }
    };

    // Throws std::runtime_error, in one line naming the file, when it cannot be read or is not a
    // TrueType font.
    explicit TrueTypeFont(const std::string& path);
    ~TrueTypeFont();
    TrueTypeFont(TrueTypeFont&&) noexcept;
    TrueTypeFont& operator=(TrueTypeFont&&) noexcept;
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    [[nodiscard]] Metrics MetricsAt(int pixelSize) const;
    // Lines break at '\n' and are aligned within the widest; the box is one line height plus a
    // line skip per further line. Empty (0 x 0) for empty text, a size below 1, or lines without
    // width ("\n"). Invalid UTF-8 shows as U+FFFD, byte by byte.
    [[nodiscard]] Bitmap Render(std::string_view utf8, int pixelSize, LineAlign align) const;

private:
    struct Unmap {
        std::size_t size;  // no initialiser: a nested deleter must be default-constructible here
        void operator()(const unsigned char* data) const noexcept;
    };
    struct PlacedGlyph {
        int glyph = 0;
        int x = 0;  // pen position from the line's left edge
    };
    struct Line {
        std::vector<PlacedGlyph> glyphs;
        int width = 0;
    };

    [[nodiscard]] int GlyphFor(char32_t codepoint) const;
    [[nodiscard]] Line LayOut(std::u32string_view codepoints, float scale) const;

    std::unique_ptr<const unsigned char, Unmap> m_Data;
    std::unique_ptr<stbtt_fontinfo> m_Info;
    int m_UnitsPerEm = 0;
    int m_Ascender = 0;  // font units
    int m_Descender = 0;
    int m_LineGap = 0;
    int m_MissingGlyph = 0;
};

}  // namespace engine
