#include "tools/picturegen/PngFile.h"

#include <stb_image_write.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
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

Bytes Deflate(const Bytes& raw, int strategy) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, strategy) != Z_OK)
        throw std::runtime_error("zlib does not start");
    Bytes packed(deflateBound(&stream, static_cast<uLong>(raw.size())));
    stream.next_in = const_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib cannot compress the picture");
    return packed;
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Every row with the same PNG filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth), each row
// led by its filter byte.
Bytes Filtered(const std::vector<std::uint8_t>& rgba, int width, int height, std::uint8_t filter) {
    const auto stride = static_cast<std::size_t>(width) * 4;
    Bytes out;
    out.reserve(static_cast<std::size_t>(height) * (stride + 1));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint8_t* row = &rgba[y * stride];
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        out.push_back(filter);
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= 4 ? row[i - 4] : 0;
            const int b = above != nullptr ? above[i] : 0;
            const int c = above != nullptr && i >= 4 ? above[i - 4] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            out.push_back(static_cast<std::uint8_t>(row[i] - predicted));
        }
    }
    return out;
}

Bytes Inflate(const Bytes& packed, std::size_t rawSize) {
    Bytes raw(rawSize);
    uLongf size = static_cast<uLongf>(rawSize);
    if (uncompress(raw.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK || size != rawSize)
        throw std::runtime_error("stb's picture data does not inflate");
    return raw;
}

// stb's PNG with its image data replaced by the smallest of: stb's rows, or every row under
// one filter, each compressed by zlib with its default and its filtered-data strategy.
Bytes Recompressed(const Bytes& png, const std::vector<std::uint8_t>& rgba, int width, int height) {
    const auto rawSize = static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) * 4 + 1);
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
                std::vector<Bytes> rows{Inflate(imageData, rawSize)};
                for (std::uint8_t filter = 0; filter <= 4; ++filter) rows.push_back(Filtered(rgba, width, height, filter));
                Bytes best;
                for (const Bytes& candidate : rows) {
                    for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED}) {
                        Bytes packed = Deflate(candidate, strategy);
                        if (best.empty() || packed.size() < best.size()) best = std::move(packed);
                    }
                }
                AppendChunk(out, "IDAT", best.data(), best.size());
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
    const Bytes out = Recompressed(png, rgba, width, height);
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace picturegen
