#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace picturegen {

// A straight (not premultiplied) colour, each channel 0..1.
struct Paint {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// An sRGB colour written as 0xRRGGBB, with an alpha.
Paint Hex(unsigned rgb, float alpha = 1.0f);

// A picture being drawn: shapes are given by their signed distance in pixels (negative inside),
// so every edge is antialiased by the pixel's distance to it. Coordinates are pixels with y
// down; a pixel's centre is at (x + 0.5, y + 0.5).
class PictureCanvas {
public:
    using Distance = std::function<float(glm::vec2)>;
    using Shader = std::function<Paint(glm::vec2)>;

    PictureCanvas(int width, int height);

    [[nodiscard]] int width() const noexcept { return m_Width; }
    [[nodiscard]] int height() const noexcept { return m_Height; }

    // Paints the shape over what is there.
    void Fill(const Distance& shape, const Paint& paint);
    void Fill(const Distance& shape, const Shader& shader);
    // Paints the line of text with its visible glyphs centred on the point; an outline of that
    // many pixels goes under it first when outlineWidth > 0.
    void DrawText(TTF_Font& font, const std::string& utf8, glm::vec2 centre, const Paint& paint,
                  int outlineWidth = 0, const Paint& outline = {});

    // Writes an RGBA PNG. Transparent pixels take the colour of their drawn neighbours, so that
    // filtering towards an edge does not darken it. Throws std::runtime_error on failure.
    void Save(const std::filesystem::path& file) const;

private:
    void Blend(int x, int y, const Paint& paint, float coverage);

    int m_Width;
    int m_Height;
    std::vector<Paint> m_Pixels;  // premultiplied
};

}  // namespace picturegen
