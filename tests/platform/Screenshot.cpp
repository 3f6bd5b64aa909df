/*
 * Decodes a PNG into one packed RGB buffer that the pixel reads and the colour count share.
 */
#include "platform/Screenshot.h"

#include <stb_image.h>

#include <cstdint>
#include <set>

namespace testing_support {

Screenshot::Screenshot(const std::filesystem::path& png) {
    int channels = 0;
    // The final 3 makes stb convert to RGB; a failed load returns null, which loaded() reports.
    m_Pixels.reset(stbi_load(png.c_str(), &m_Width, &m_Height, &channels, 3));
}

void Screenshot::ImageFree::operator()(unsigned char* pixels) const noexcept {
    stbi_image_free(pixels);
}

const unsigned char* Screenshot::pixel(int x, int y) const noexcept {
    // At width 540, pixel (2, 1) starts at byte (540 + 2) * 3 = 1626.
    return m_Pixels.get() + (static_cast<std::ptrdiff_t>(y) * m_Width + x) * 3;
}

std::size_t Screenshot::DistinctColours(int firstRow, int endRow) const {
    std::set<std::uint32_t> colours;
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const unsigned char* p = pixel(x, y);
            colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 |
                           p[2]);
        }
    }
    return colours.size();
}

}  // namespace testing_support
