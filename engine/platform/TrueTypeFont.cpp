/*
 * Maps a font file into memory, lets stb_truetype read it and draws text into a bitmap of 8-bit
 * coverage. The constructor checks the table bounds before stb sees the data, then keeps the line
 * metrics in font units. Render runs the whole path: SplitLines decodes UTF-8 into lines of code
 * points, LayOut places each line's glyphs, and the bitmap is sized from those lines before the
 * glyphs are drawn into it. The mapping has to live as long as m_Info, which points into it.
 */
#include "engine/platform/TrueTypeFont.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

// libstb holds the implementation; this is its interface only.
#include <stb_truetype.h>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Font files store numbers with the high byte first: 00 01 00 00 reads as 0x00010000. At most four
// bytes fit, and the caller has to know that they exist.
std::uint32_t ReadBig(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

// The checks stb_truetype leaves to its caller: a plain font whose table directory and tables
// all lie inside the file, so that a short or foreign file is refused before anything reads it.
// An empty string when the file passes, else what is wrong with it.
std::string CheckTables(const unsigned char* data, std::size_t size) {
    if (size < 12) return "too short for a TrueType font";
    const std::uint32_t version = ReadBig(data, 4);
    if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */)
        return "not a TrueType font";
    const std::uint32_t tables = ReadBig(data + 4, 2);
    // The header takes 12 bytes and each record 16, so 10 tables need 172 bytes. Checked before
    // the loop, which then reads records freely.
    if (12 + 16 * static_cast<std::size_t>(tables) > size) return "its table directory is cut short";
    for (std::uint32_t i = 0; i < tables; ++i) {
        const unsigned char* record = data + 12 + 16 * static_cast<std::size_t>(i);
        // Widened to 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32
        // bits and pass the test.
        const std::uint64_t offset = ReadBig(record + 8, 4);
        const std::uint64_t length = ReadBig(record + 12, 4);
        if (offset + length > size) {
            return "its table '" + std::string(reinterpret_cast<const char*>(record), 4) + "' lies past the end";
        }
    }
    return {};
}

// FreeType's fixed-point rounding of a font-unit distance at a pixel size, rounded up to whole
// pixels as SDL2_ttf rounded its line metrics.
int CeilPixels(int fontUnits, int pixelSize, int unitsPerEm) {
    // At 16 pixels and 2048 units per em the scale is 0.5 in 16.16, so 1900 units are 950
    // sixty-fourths, 14.8 pixels, and give 15. The sign is put back after rounding, and the last
    // step rounds upwards: -500 units are -250 sixty-fourths and give -3.
    const std::int64_t scale = ((static_cast<std::int64_t>(pixelSize) * 64 << 16) + unitsPerEm / 2) / unitsPerEm;
    const std::int64_t magnitude = (std::abs(static_cast<std::int64_t>(fontUnits)) * scale + 0x8000) >> 16;
    const std::int64_t value = fontUnits < 0 ? -magnitude : magnitude;  // 26.6 fixed point
    return static_cast<int>((value + 63) >> 6);
}

// One code point from the front of text, which it consumes; a malformed sequence is one
// replacement character per byte.
char32_t NextCodepoint(std::string_view& text) {
    // The text must not be empty. Bytes that can never lead a sequence, such as 0xC0 or 0xF5, fall
    // to the last branch, and ASCII passes through with length 1.
    const auto lead = static_cast<unsigned char>(text.front());
    // Sequence length, the lead byte's payload bits, and the least value that needs that length.
    int length = 1;
    char32_t codepoint = lead;
    char32_t least = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codepoint = lead & 0x07u;
        least = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codepoint = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codepoint = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0x80) {
        text.remove_prefix(1);
        return kReplacement;
    }
    // Only the lead byte is dropped from a broken sequence, so a good character right after it is
    // still decoded.
    if (static_cast<int>(text.size()) < length) {
        text.remove_prefix(1);
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xC0u) != 0x80u) {
            text.remove_prefix(1);
            return kReplacement;
        }
        // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    // Refuses values written longer than needed (E0 80 80 would be 0), those beyond Unicode and
    // surrogate halves.
    if (codepoint < least || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
        text.remove_prefix(1);
        return kReplacement;
    }
    text.remove_prefix(static_cast<std::size_t>(length));
    return codepoint;
}

std::vector<std::u32string> SplitLines(std::string_view utf8) {
    // Starts with one line, so there is one more line than there are line feeds: "a\n" gives "a"
    // and an empty line.
    std::vector<std::u32string> lines(1);
    while (!utf8.empty()) {
        const char32_t codepoint = NextCodepoint(utf8);
        if (codepoint == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(codepoint);
        }
    }
    return lines;
}

}  // namespace

// munmap needs the length again, so the deleter carries it.
void TrueTypeFont::Unmap::operator()(const unsigned char* data) const noexcept {
    munmap(const_cast<unsigned char*>(data), size);
}

TrueTypeFont::TrueTypeFont(const std::string& path) : m_Info(std::make_unique<stbtt_fontinfo>()) {
    const auto fail = [&path](const std::string& why) {
        return std::runtime_error("Cannot open the font " + path + ": " + why);
    };
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the check for a
    // regular file then refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw fail(std::strerror(errno));
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        throw fail("not a regular file");
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    // mmap refuses a length of zero, so an empty file gets its own message here.
    if (size == 0) {
        close(fd);
        throw fail("the file is empty");
    }
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved first, because close may overwrite errno. The mapping stays valid without the
    // descriptor.
    const int mapError = errno;
    close(fd);
    if (mapped == MAP_FAILED) throw fail(std::strerror(mapError));
    // Owned from here on, so each throw below unmaps the file.
    m_Data = std::unique_ptr<const unsigned char, Unmap>(static_cast<const unsigned char*>(mapped), Unmap{size});

    if (const std::string problem = CheckTables(m_Data.get(), size); !problem.empty()) throw fail(problem);
    if (stbtt_InitFont(m_Info.get(), m_Data.get(), 0) == 0) throw fail("its character map or metrics are missing");
    const float unitScale = stbtt_ScaleForMappingEmToPixels(m_Info.get(), 1.0f);
    // The scale for one pixel is 1 / units per em, so zero units show up as infinity. The negated
    // comparison catches NaN as well.
    if (!(unitScale > 0.0f) || !std::isfinite(unitScale)) throw fail("its units per em are not set");
    m_UnitsPerEm = static_cast<int>(std::lround(1.0f / unitScale));
    stbtt_GetFontVMetrics(m_Info.get(), &m_Ascender, &m_Descender, &m_LineGap);
    // The font's own box for what it lacks; a font whose box is blank shows the replacement sign.
    if (stbtt_IsGlyphEmpty(m_Info.get(), 0) != 0) m_MissingGlyph = stbtt_FindGlyphIndex(m_Info.get(), kReplacement);
}

TrueTypeFont::~TrueTypeFont() = default;
// Moving hands over the font info and the mapping without changing their addresses, so the info's
// pointer into the file stays right.
TrueTypeFont::TrueTypeFont(TrueTypeFont&&) noexcept = default;
TrueTypeFont& TrueTypeFont::operator=(TrueTypeFont&&) noexcept = default;

// Height is rounded from the full distance, not summed from rounded parts. With ascender 1900,
// descender -500 and 2048 units per em at 16 pixels, ascent is 15 and descent -3, but height is
// 19, not 18. A size below 1 gives empty metrics.
TrueTypeFont::Metrics TrueTypeFont::MetricsAt(int pixelSize) const {
    if (pixelSize < 1) return {};
    return {CeilPixels(m_Ascender, pixelSize, m_UnitsPerEm), CeilPixels(m_Descender, pixelSize, m_UnitsPerEm),
            CeilPixels(m_Ascender - m_Descender, pixelSize, m_UnitsPerEm),
            CeilPixels(m_Ascender - m_Descender + m_LineGap, pixelSize, m_UnitsPerEm)};
}

int TrueTypeFont::GlyphFor(char32_t codepoint) const {
    const int glyph = stbtt_FindGlyphIndex(m_Info.get(), static_cast<int>(codepoint));
    return glyph != 0 ? glyph : m_MissingGlyph;
}

// Walks a pen along the line in whole pixels, rounding each kerning step and advance by itself, so
// that Render can draw every glyph at an integer offset.
TrueTypeFont::Line TrueTypeFont::LayOut(std::u32string_view codepoints, float scale) const {
    Line line;
    line.glyphs.reserve(codepoints.size());
    int pen = 0;
    int left = 0;  // ink may start left of the pen's start, or end right of its end
    int right = 0;
    // No glyph yet, so the first one is not kerned.
    int previous = -1;
    for (const char32_t codepoint : codepoints) {
        const int glyph = GlyphFor(codepoint);
        if (previous >= 0) {
            pen += static_cast<int>(
                std::lround(static_cast<float>(stbtt_GetGlyphKernAdvance(m_Info.get(), previous, glyph)) * scale));
        }
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(m_Info.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
        // Blank glyphs such as a space have an empty box and only move the pen.
        if (x1 > x0) {
            left = std::min(left, pen + x0);
            right = std::max(right, pen + x1);
        }
        line.glyphs.push_back({glyph, pen});
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(m_Info.get(), glyph, &advance, &bearing);
        pen += static_cast<int>(std::lround(static_cast<float>(advance) * scale));
        // The advance counts as well as the ink, so trailing spaces widen the line.
        right = std::max(right, pen);
        previous = glyph;
    }
    // Shifts the line so that its leftmost ink is at 0: if the first glyph starts at -2, all move
    // right by 2 and the width grows by 2.
    for (PlacedGlyph& placed : line.glyphs) placed.x -= left;
    line.width = right - left;
    return line;
}

TrueTypeFont::Bitmap TrueTypeFont::Render(std::string_view utf8, int pixelSize, LineAlign align) const {
    if (utf8.empty() || pixelSize < 1) return {};
    const float scale = stbtt_ScaleForMappingEmToPixels(m_Info.get(), static_cast<float>(pixelSize));
    const Metrics metrics = MetricsAt(pixelSize);
    std::vector<Line> lines;
    for (const std::u32string& codepoints : SplitLines(utf8)) lines.push_back(LayOut(codepoints, scale));

    Bitmap bitmap;
    for (const Line& line : lines) bitmap.width = std::max(bitmap.width, line.width);
    // The last line needs its full height, the others only the skip: three lines of height 19 and
    // skip 20 make 19 + 2 * 20 = 59.
    bitmap.height = metrics.height + metrics.lineSkip * (static_cast<int>(lines.size()) - 1);
    // Text of nothing but line breaks has no width and ends here.
    if (bitmap.width <= 0 || bitmap.height <= 0) return {};
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height), 0);

    std::vector<unsigned char> glyphPixels;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        const int slack = bitmap.width - line.width;
        const int lineLeft = align == LineAlign::Center ? slack / 2 : align == LineAlign::Right ? slack : 0;
        // Glyph boxes are measured from the baseline with y downwards, so y0 is negative for ink
        // above it.
        const int baseline = static_cast<int>(row) * metrics.lineSkip + metrics.ascent;
        for (const PlacedGlyph& placed : line.glyphs) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(m_Info.get(), placed.glyph, scale, scale, &x0, &y0, &x1, &y1);
            const int w = x1 - x0;
            const int h = y1 - y0;
            if (w <= 0 || h <= 0) continue;
            glyphPixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
            stbtt_MakeGlyphBitmap(m_Info.get(), glyphPixels.data(), w, h, w, scale, scale, placed.glyph);
            // Neighbours' boxes may overlap (kerned pairs): keep the stronger coverage of the two.
            const int left = lineLeft + placed.x + x0;
            const int top = baseline + y0;
            // Starts below any rows that stick out above the bitmap: with top at -3, y begins at
            // 3. Ink outside is cut off here, and the column loop does the same sideways.
            for (int y = std::max(0, -top); y < h && top + y < bitmap.height; ++y) {
                const unsigned char* from = glyphPixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
                std::uint8_t* to = bitmap.coverage.data() +
                                   static_cast<std::size_t>(top + y) * static_cast<std::size_t>(bitmap.width);
                for (int x = std::max(0, -left); x < w && left + x < bitmap.width; ++x) {
                    to[left + x] = std::max(to[left + x], from[x]);
                }
            }
        }
    }
    return bitmap;
}

}  // namespace engine
