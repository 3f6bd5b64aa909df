#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace picturegen {

// Writes 8-bit RGBA pixels, rows top to bottom, as the smallest PNG file it finds that decodes
// to the same pixels: palette indices when there are at most 256 colours, else RGBA; row filters
// all of one kind or chosen row by row; the best of those by zlib at its strongest level
// compressed again by zopfli. Throws std::runtime_error on failure.
void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace picturegen
