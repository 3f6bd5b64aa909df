#include "tools/picturegen/PngFile.h"

#include <zlib.h>
#include <zopfli/zopfli.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace picturegen {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kColourTypePalette = 3;
constexpr std::uint8_t kColourTypeRgba = 6;

void AppendBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(Bytes& out, std::string_view type, const Bytes& data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    const auto crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The picture's samples in one PNG colour type: palette indices when it has at most 256
// colours (each RGBA value exact, transparent ones included, so the decoded pixels are the
// same), else the RGBA bytes as they are.
struct Encoding {
    std::uint8_t colourType = kColourTypeRgba;
    int bytesPerPixel = 4;
    Bytes samples;  // rows top to bottom, no filter bytes
    Bytes palette;  // RGB triples
    Bytes alphas;   // the tRNS chunk: alpha of the first palette entries, up to the last not opaque
};

std::uint32_t ColourAt(const std::vector<std::uint8_t>& rgba, std::size_t pixel) {
    std::uint32_t colour = 0;
    for (std::size_t i = 0; i < 4; ++i) colour = colour << 8 | rgba[pixel * 4 + i];
    return colour;
}

// Palette orders to try: by count, and by value (which keeps like colours together for the
// filters); the colours that are not opaque first either way, so that tRNS stays short.
std::vector<Encoding> PaletteEncodings(const std::vector<std::uint8_t>& rgba) {
    const std::size_t pixels = rgba.size() / 4;
    std::map<std::uint32_t, std::size_t> counts;
    for (std::size_t p = 0; p < pixels; ++p) {
        ++counts[ColourAt(rgba, p)];
        if (counts.size() > 256) return {};
    }
    std::vector<std::uint32_t> byValue;
    for (const auto& [colour, count] : counts) byValue.push_back(colour);
    const auto opaque = [](std::uint32_t colour) { return (colour & 0xffu) == 0xffu; };
    std::vector<std::uint32_t> byCount = byValue;
    std::stable_sort(byCount.begin(), byCount.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return counts[a] > counts[b]; });
    std::vector<Encoding> encodings;
    for (std::vector<std::uint32_t> order : {byCount, byValue}) {
        std::stable_partition(order.begin(), order.end(), [&](std::uint32_t c) { return !opaque(c); });
        Encoding encoding{.colourType = kColourTypePalette, .bytesPerPixel = 1, .samples = {}, .palette = {}, .alphas = {}};
        std::map<std::uint32_t, std::uint8_t> index;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::uint32_t colour = order[i];
            index[colour] = static_cast<std::uint8_t>(i);
            for (const int shift : {24, 16, 8}) encoding.palette.push_back(static_cast<std::uint8_t>(colour >> shift));
            if (!opaque(colour)) encoding.alphas.push_back(static_cast<std::uint8_t>(colour));
        }
        encoding.samples.reserve(pixels);
        for (std::size_t p = 0; p < pixels; ++p) encoding.samples.push_back(index[ColourAt(rgba, p)]);
        encodings.push_back(std::move(encoding));
    }
    return encodings;
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// One row under a PNG filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth), led by its filter byte.
void AppendFilteredRow(Bytes& out, const std::uint8_t* row, const std::uint8_t* above, std::size_t stride,
                       std::size_t bytesPerPixel, std::uint8_t filter) {
    out.push_back(filter);
    for (std::size_t i = 0; i < stride; ++i) {
        const int a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const int b = above != nullptr ? above[i] : 0;
        const int c = above != nullptr && i >= bytesPerPixel ? above[i - bytesPerPixel] : 0;
        const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
        out.push_back(static_cast<std::uint8_t>(row[i] - predicted));
    }
}

// The rows under one filter each; kPerRow picks, row by row, the filter whose bytes are the
// smallest as signed values (the usual heuristic).
constexpr int kPerRow = -1;

Bytes Filtered(const Encoding& encoding, int width, int height, int filter) {
    const auto bytesPerPixel = static_cast<std::size_t>(encoding.bytesPerPixel);
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    Bytes out;
    out.reserve(static_cast<std::size_t>(height) * (stride + 1));
    Bytes trial;
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        const std::uint8_t* row = &encoding.samples[y * stride];
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        if (filter != kPerRow) {
            AppendFilteredRow(out, row, above, stride, bytesPerPixel, static_cast<std::uint8_t>(filter));
            continue;
        }
        Bytes best;
        long bestCost = 0;
        for (std::uint8_t f = 0; f <= 4; ++f) {
            trial.clear();
            AppendFilteredRow(trial, row, above, stride, bytesPerPixel, f);
            long cost = 0;
            for (std::size_t i = 1; i < trial.size(); ++i) cost += std::abs(static_cast<int>(static_cast<std::int8_t>(trial[i])));
            if (best.empty() || cost < bestCost) {
                best = trial;
                bestCost = cost;
            }
        }
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

Bytes DeflateZlib(const Bytes& raw, int strategy) {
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

Bytes DeflateZopfli(const Bytes& raw) {
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    unsigned char* packed = nullptr;
    std::size_t size = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, raw.data(), raw.size(), &packed, &size);
    const std::unique_ptr<unsigned char, decltype(&std::free)> owned(packed, &std::free);
    if (packed == nullptr) throw std::runtime_error("zopfli cannot compress the picture");
    return Bytes(packed, packed + size);
}

struct Candidate {
    const Encoding* encoding;
    Bytes rows;
    Bytes packed;
};

}  // namespace

void WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::runtime_error("cannot encode " + file.string() + ": its pixels do not fill its size");
    std::vector<Encoding> encodings = PaletteEncodings(rgba);
    encodings.push_back(Encoding{.colourType = kColourTypeRgba, .bytesPerPixel = 4, .samples = rgba, .palette = {}, .alphas = {}});

    // zlib ranks the ways to store the picture; zopfli, slow, searches longer on the best alone
    // (the runner-up gained 21 bytes over all the pictures, for half as much time again).
    std::optional<Candidate> best;
    for (const Encoding& encoding : encodings) {
        for (int filter = kPerRow; filter <= 4; ++filter) {
            Bytes rows = Filtered(encoding, width, height, filter);
            for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED}) {
                Bytes packed = DeflateZlib(rows, strategy);
                if (!best || packed.size() < best->packed.size()) best = Candidate{&encoding, rows, std::move(packed)};
            }
        }
    }
    Bytes packed = DeflateZopfli(best->rows);
    if (packed.size() < best->packed.size()) best->packed = std::move(packed);

    Bytes header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    // 8 bits a sample, deflate, adaptive filters, not interlaced.
    header.insert(header.end(), {8, best->encoding->colourType, 0, 0, 0});
    Bytes out(kSignature.begin(), kSignature.end());
    AppendChunk(out, "IHDR", header);
    if (best->encoding->colourType == kColourTypePalette) {
        AppendChunk(out, "PLTE", best->encoding->palette);
        if (!best->encoding->alphas.empty()) AppendChunk(out, "tRNS", best->encoding->alphas);
    }
    AppendChunk(out, "IDAT", best->packed);
    AppendChunk(out, "IEND", {});
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace picturegen
