#include "tools/picturegen/PngFile.h"

#include <stb_image_write.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace picturegen {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t ReadBigEndian(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

void AppendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(Bytes& out, std::string_view type, const std::uint8_t* data, std::size_t size) {
    AppendBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + size);
    const auto crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib cannot compress the picture");
    packed.resize(size);
    return packed;
}

Bytes Inflate(const Bytes& packed, std::size_t rawSize) {
    Bytes raw(rawSize);
    uLongf size = static_cast<uLongf>(rawSize);
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || size != rawSize)
        throw std::runtime_error("stb's picture data does not inflate");
    return raw;
}

// stb's PNG with its image data compressed again by zlib; the other chunks stay as they are.
Bytes Recompressed(const Bytes& png, std::size_t rawSize) {
    if (png.size() < kSignature.size() || std::memcmp(png.data(), kSignature.data(), kSignature.size()) != 0)
        throw std::runtime_error("stb wrote no PNG");
    Bytes imageData;
    Bytes out(kSignature.begin(), kSignature.end());
    for (std::size_t at = kSignature.size(); at + 12 <= png.size();) {
        const std::size_t size = ReadBigEndian(&png[at]);
        const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const std::uint8_t* data = &png[at + 8];
        if (type == "IDAT") {
            imageData.insert(imageData.end(), data, data + size);
        } else {
            if (type == "IEND") {
                const Bytes packed = Deflate(Inflate(imageData, rawSize));
                AppendChunk(out, "IDAT", packed.data(), packed.size());
            }
            AppendChunk(out, type, data, size);
        }
        at += size + 12;
    }
    return out;
}

}  // namespace

void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    Bytes png;
    const auto collect = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<Bytes*>(context)->insert(static_cast<Bytes*>(context)->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(collect, &png, width, height, 4, rgba.data(), width * 4) == 0)
        throw std::runtime_error("cannot encode " + file.string());
    // Each row is its filter byte and its pixels.
    const auto rawSize = static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 4 + 1);
    const Bytes out = Recompressed(png, rawSize);
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace picturegen
