#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace picturegen {

// Writes 8-bit RGBA pixels, rows top to bottom, as a PNG file. stb chooses each row's filter;
// zlib at its strongest level then compresses them, which makes the pictures the game ships
// about a third smaller than stb's own compressor does. Throws std::runtime_error on failure.
void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace picturegen
