#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace picturegen {

// Writes 8-bit RGBA pixels, rows top to bottom, as a PNG file: stb's file with its image data
// compressed again by zlib at its strongest level, from whichever row filters come out
// smallest, which makes the pictures the game ships less than 60 % of stb's own size. Throws
// std::runtime_error on failure.
void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace picturegen
