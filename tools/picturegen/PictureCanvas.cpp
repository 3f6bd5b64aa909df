/*
 * Paints shapes and text into a buffer of premultiplied float colours and saves it as a PNG. Fill
 * turns a signed distance into coverage and DrawText turns glyph alpha into coverage; both end in
 * Blend, which lays the colour over what is there. The order of calls is therefore the order of
 * layers, back to front. Save works on a copy with the alpha divided out, so a canvas can be drawn
 * on further after it.
 */
#include "tools/picturegen/PictureCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "tools/picturegen/PngFile.h"

namespace picturegen {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The glyphs' alpha as rendered by SDL2_ttf, with the box their visible pixels take.
struct Glyphs {
    SurfacePtr rgba;
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when nothing shows
};

// Renders in white, since just the alpha is used later and the caller supplies the colour. Throws
// when SDL2_ttf or the conversion fails.
Glyphs Render(TTF_Font& font, const std::string& utf8) {
    const SurfacePtr rendered(TTF_RenderUTF8_Blended(&font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!rendered) throw std::runtime_error("cannot render \"" + utf8 + "\": " + TTF_GetError());
    Glyphs glyphs;
    // RGBA32 is laid out as bytes R, G, B, A on any byte order, so the alpha is at x * 4 + 3.
    glyphs.rgba.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!glyphs.rgba) throw std::runtime_error("cannot convert the text \"" + utf8 + "\"");
    const SDL_Surface& s = *glyphs.rgba;
    // The box starts inside out, with left at the width and right at -1, so text without a visible
    // pixel keeps right < left.
    glyphs.left = s.w;
    glyphs.top = s.h;
    for (int y = 0; y < s.h; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            glyphs.left = std::min(glyphs.left, x);
            glyphs.right = std::max(glyphs.right, x);
            glyphs.top = std::min(glyphs.top, y);
            glyphs.bottom = std::max(glyphs.bottom, y);
        }
    }
    return glyphs;
}

std::uint8_t Byte(float value) {
    // Rounds to the nearest step: 0.5 gives 127.5 and so 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Paint Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

PictureCanvas::PictureCanvas(int width, int height)
    : m_Width(width),
      m_Height(height),
      m_Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Paint{0, 0, 0, 0}) {}

void PictureCanvas::Blend(int x, int y, const Paint& paint, float coverage) {
    const float a = paint.a * coverage;
    if (a <= 0.0f) return;
    Paint& p = m_Pixels[static_cast<std::size_t>(y * m_Width + x)];
    p.r = paint.r * a + p.r * (1.0f - a);
    p.g = paint.g * a + p.g * (1.0f - a);
    p.b = paint.b * a + p.b * (1.0f - a);
    p.a = a + p.a * (1.0f - a);
}

void PictureCanvas::Fill(const Distance& shape, const Paint& paint) {
    Fill(shape, [&paint](glm::vec2) { return paint; });
}

void PictureCanvas::Fill(const Distance& shape, const Shader& shader) {
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const glm::vec2 at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // A pixel is one unit wide: half a unit either side of the edge is partly covered.
            const float coverage = std::clamp(0.5f - shape(at), 0.0f, 1.0f);
            // A centre on the edge gets 0.5 and one 0.25 inside gets 0.75. The shader is not
            // called for pixels the shape misses.
            if (coverage > 0.0f) Blend(x, y, shader(at), coverage);
        }
    }
}

void PictureCanvas::DrawText(TTF_Font& font, const std::string& utf8, glm::vec2 centre, const Paint& paint,
                             int outlineWidth, const Paint& outline) {
    const auto stamp = [&](const Paint& colour) {
        const Glyphs glyphs = Render(font, utf8);
        if (glyphs.right < glyphs.left) return;
        const SDL_Surface& s = *glyphs.rgba;
        // Whole-pixel placement keeps the font's own antialiasing as it is.
        const int originX = static_cast<int>(std::lround(centre.x - (glyphs.left + glyphs.right + 1) * 0.5f));
        // The box is inclusive, hence the + 1: top 3 and bottom 12 span 3 to 13, whose middle is
        // 8, so a centre of 50 puts the surface at 42.
        const int originY = static_cast<int>(std::lround(centre.y - (glyphs.top + glyphs.bottom + 1) * 0.5f));
        for (int y = 0; y < s.h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
            for (int x = 0; x < s.w; ++x) {
                const int px = originX + x;
                const int py = originY + y;
                // Text reaching past the canvas is clipped, which also keeps Blend's index in
                // range.
                if (px < 0 || py < 0 || px >= m_Width || py >= m_Height) continue;
                Blend(px, py, colour, static_cast<float>(row[x * 4 + 3]) / 255.0f);
            }
        }
    };
    if (outlineWidth > 0) {
        // The outline is a setting of the font itself, so it must be back at 0 before the letters
        // are stamped and before the font is used again. Each stamp centres its own visible box,
        // which keeps the wider outline around the letters.
        TTF_SetFontOutline(&font, outlineWidth);
        stamp(outline);
        TTF_SetFontOutline(&font, 0);
    }
    stamp(paint);
}

void PictureCanvas::Save(const std::filesystem::path& file) const {
    const auto count = m_Pixels.size();
    std::vector<Paint> straight(count);
    std::vector<bool> known(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Paint& p = m_Pixels[i];
        known[i] = p.a > 0.0f;
        // PNG stores straight alpha. Pixels with zero alpha are left out of the division and get
        // their colour from the passes below.
        straight[i] = known[i] ? Paint{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : Paint{0, 0, 0, 0};
    }
    // Grow the drawn colours a few pixels into the transparent area, which mipmaps sample.
    for (int pass = 0; pass < 8; ++pass) {
        // Reading known while writing next limits each pass to one ring of pixels. Updating known
        // in place would let a colour run along a whole row in scan order.
        std::vector<bool> next = known;
        for (int y = 0; y < m_Height; ++y) {
            for (int x = 0; x < m_Width; ++x) {
                const auto i = static_cast<std::size_t>(y * m_Width + x);
                if (known[i]) continue;
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= m_Width || ny >= m_Height) continue;
                    const auto j = static_cast<std::size_t>(ny * m_Width + nx);
                    if (!known[j]) continue;
                    r += straight[j].r;
                    g += straight[j].g;
                    b += straight[j].b;
                    ++n;
                }
                if (n == 0) continue;
                // Alpha stays 0, so the borrowed average is invisible by itself.
                straight[i] = {r / n, g / n, b / n, 0.0f};
                next[i] = true;
            }
        }
        known = std::move(next);
    }
    std::vector<std::uint8_t> bytes(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i * 4] = Byte(straight[i].r);
        bytes[i * 4 + 1] = Byte(straight[i].g);
        bytes[i * 4 + 2] = Byte(straight[i].b);
        bytes[i * 4 + 3] = Byte(straight[i].a);
    }
    WritePng(file, m_Width, m_Height, bytes);
}

}  // namespace picturegen
