#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace testing_support {

// A PNG the game wrote, loaded as 8-bit RGB. An unreadable file gives an empty screenshot.
class Screenshot {
public:
    explicit Screenshot(const std::filesystem::path& png);

    [[nodiscard]] bool loaded() const noexcept { return m_Pixels != nullptr; }
    [[nodiscard]] int width() const noexcept { return m_Width; }
    [[nodiscard]] int height() const noexcept { return m_Height; }

    // The red, green and blue bytes of one pixel, counted from the top left.
    [[nodiscard]] const unsigned char* pixel(int x, int y) const noexcept;
    // How many different colours the rows from firstRow up to (not including) endRow hold.
    [[nodiscard]] std::size_t DistinctColours(int firstRow, int endRow) const;

private:
    struct ImageFree {
        void operator()(unsigned char* pixels) const noexcept;
    };

    int m_Width = 0;
    int m_Height = 0;
    std::unique_ptr<unsigned char, ImageFree> m_Pixels;
};

}  // namespace testing_support
