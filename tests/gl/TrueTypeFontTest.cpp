/*
 * Checks the font reader through the bitmaps it renders: line metrics, ink position, line breaks,
 * alignment, kerning, undecodable text and refused files. Most tests render short strings with the
 * shared Regular and Bold fonts and measure the result with InkIn, or compare two renderings for
 * equality, so no reference images are needed. The last test covers the text cache built on these
 * fonts, and is the one here that skips without a window.
 */
#include "engine/platform/TrueTypeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "GlTestWindow.h"
#include "engine/core/LogCapture.h"
#include "engine/platform/gl/GlTextCache.h"
#include "support/TestFiles.h"

namespace {

using engine::GlTextCache;
using engine::TrueTypeFont;
using Align = TrueTypeFont::LineAlign;

// The font is loaded on first use and shared by later calls, so the file is read once per program
// run.
const TrueTypeFont& Regular() {
    static const TrueTypeFont font(GlTextCache::kRegularFont);
    return font;
}

const TrueTypeFont& Bold() {
    static const TrueTypeFont font(GlTextCache::kBoldFont);
    return font;
}

// The columns [first, last] and rows [top, bottom] that hold coverage of at least half.
struct InkBox {
    // -1 marks a box without ink. Otherwise all four bounds are inclusive bitmap indexes, with row
    // 0 at the top.
    int first = -1;
    int last = -1;
    int top = -1;
    int bottom = -1;
    [[nodiscard]] bool any() const { return first >= 0; }
};

// Searches rows fromRow up to but not including toRow; a negative toRow means down to the last
// row. The bounds found count from the top of the whole bitmap, not from fromRow.
InkBox InkIn(const TrueTypeFont::Bitmap& bitmap, int fromRow = 0, int toRow = -1) {
    if (toRow < 0) toRow = bitmap.height;
    InkBox box;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.at(x, y) < 128) continue;
            // The first inked pixel sets all four bounds. Rows are visited downwards, so top is
            // final from then on and bottom can simply take the current row, while the columns
            // need min and max.
            if (!box.any()) {
                box = {x, x, y, y};
                continue;
            }
            box.first = std::min(box.first, x);
            box.last = std::max(box.last, x);
            box.bottom = y;
        }
    }
    return box;
}

TEST(TrueTypeFontTest, LineMetricsAreRoundedAsSdlTtfRoundedThem) {
    // Figures SDL2_ttf (FreeType) gave for DejaVu Sans at these sizes, which the layout was made with.
    struct Case {
        const TrueTypeFont* font;
        int size;
        TrueTypeFont::Metrics expected;
    };
    // Descent is negative, below the baseline, and height is ascent minus descent: at size 40, 38
    // - (-9) = 47.
    const Case cases[] = {
        {&Regular(), 10, {10, -2, 12, 12}},
        {&Regular(), 24, {23, -5, 28, 28}},
        {&Regular(), 40, {38, -9, 47, 47}},
        {&Bold(), 96, {90, -22, 112, 112}},
    };
    for (const Case& c : cases) {
        const TrueTypeFont::Metrics m = c.font->MetricsAt(c.size);
        EXPECT_EQ(m.ascent, c.expected.ascent) << "size " << c.size;
        EXPECT_EQ(m.descent, c.expected.descent) << "size " << c.size;
        EXPECT_EQ(m.height, c.expected.height) << "size " << c.size;
        EXPECT_EQ(m.lineSkip, c.expected.lineSkip) << "size " << c.size;
    }
}

TEST(TrueTypeFontTest, OneLineIsALineHighWithItsInkOnTheBaseline) {
    const TrueTypeFont::Metrics m = Regular().MetricsAt(40);
    const TrueTypeFont::Bitmap x = Regular().Render("x", 40, Align::Left);
    ASSERT_EQ(x.height, m.height);
    // Coverage holds one byte per pixel with no padding between rows.
    ASSERT_EQ(x.coverage.size(), static_cast<std::size_t>(x.width * x.height));
    const InkBox ink = InkIn(x);
    ASSERT_TRUE(ink.any());
    // An x sits on the baseline and reaches about half the ascent.
    EXPECT_NEAR(ink.bottom, m.ascent - 1, 1);
    // Rows count from the top, so with an ascent of 38 the top of the x must lie strictly between
    // rows 12 and 25.
    EXPECT_GT(ink.top, m.ascent / 3);
    EXPECT_LT(ink.top, m.ascent * 2 / 3);

    // Longer text is wider; bold strokes are heavier.
    const int one = Regular().Render("Flip", 40, Align::Left).width;
    const int two = Regular().Render("Flip the bottle", 40, Align::Left).width;
    EXPECT_GT(one, 40);
    EXPECT_GT(two, one * 2);
    // Total coverage stands for the weight of the strokes: the same word at the same size must add
    // up to more in bold.
    const auto inkOf = [](const TrueTypeFont::Bitmap& b) {
        long sum = 0;
        for (const std::uint8_t c : b.coverage) sum += c;
        return sum;
    };
    EXPECT_GT(inkOf(Bold().Render("Flip", 40, Align::Left)), inkOf(Regular().Render("Flip", 40, Align::Left)));
    // Antialiased: edges have partial coverage.
    int partial = 0;
    for (const std::uint8_t c : x.coverage) partial += (c > 0 && c < 255) ? 1 : 0;
    EXPECT_GT(partial, 10);
}

TEST(TrueTypeFontTest, NewlinesMakeLinesALineSkipApart) {
    const TrueTypeFont::Metrics m = Regular().MetricsAt(30);
    const TrueTypeFont::Bitmap text = Regular().Render("x\n\nx", 30, Align::Left);
    // The last line takes the full height and each line before it adds one line skip, so three
    // lines, the empty one included, make height + 2 * lineSkip.
    ASSERT_EQ(text.height, m.height + 2 * m.lineSkip);
    EXPECT_TRUE(InkIn(text, 0, m.lineSkip).any());
    EXPECT_FALSE(InkIn(text, m.lineSkip, 2 * m.lineSkip).any()) << "the empty line has no ink";
    EXPECT_TRUE(InkIn(text, 2 * m.lineSkip).any());
    // The bitmap is as wide as its widest line, here a single x.
    EXPECT_EQ(text.width, Regular().Render("x", 30, Align::Left).width);
}

TEST(TrueTypeFontTest, ShortLinesAreAlignedWithinTheWidest) {
    const int size = 30;
    const int skip = Regular().MetricsAt(size).lineSkip;
    struct Case {
        Align align;
        double centre;  // of the short line's ink, as a fraction of the width
    };
    // The short line is about a tenth of the width, so its middle lies near 0.05 when left-aligned
    // and 0.95 when right-aligned.
    for (const Case c : {Case{Align::Left, 0.05}, Case{Align::Center, 0.5}, Case{Align::Right, 0.95}}) {
        const TrueTypeFont::Bitmap text = Regular().Render("xxxxxxxxxx\nx", size, c.align);
        // Starting one line skip down leaves out the wide first line, whose ink would otherwise
        // set the box.
        const InkBox shortLine = InkIn(text, skip);
        ASSERT_TRUE(shortLine.any());
        const double centre = (shortLine.first + shortLine.last) / 2.0 / text.width;
        EXPECT_NEAR(centre, c.centre, 0.05) << "alignment " << static_cast<int>(c.align);
    }
}

TEST(TrueTypeFontTest, KernedPairsSitCloser) {
    const int a = Regular().Render("A", 60, Align::Left).width;
    const int v = Regular().Render("V", 60, Align::Left).width;
    const int av = Regular().Render("AV", 60, Align::Left).width;
    // The margin of 2 pixels keeps mere rounding of the separate widths from passing as kerning.
    EXPECT_LT(av, a + v - 2);
    // Both orders use the same two glyphs, so their widths differ only if one pair is adjusted.
    // This avoids adding up widths that were rounded separately.
    const int ax = Regular().Render("Ax", 60, Align::Left).width;
    const int xa = Regular().Render("xA", 60, Align::Left).width;
    EXPECT_EQ(ax, xa) << "no kerning for an unkerned pair";
}

TEST(TrueTypeFontTest, WhatTheFontLacksOrCannotDecodeIsDrawnVisibly) {
    // DejaVu Sans has no CJK ideographs: each shows the font's box for a missing glyph.
    const TrueTypeFont::Bitmap missing = Regular().Render("\u4e2d", 40, Align::Left);
    ASSERT_GT(missing.width, 0);
    EXPECT_TRUE(InkIn(missing).any());
    // Two different missing characters must give identical pixels, which shows that both fall back
    // to the same glyph.
    EXPECT_EQ(missing.coverage, Regular().Render("\u4e00", 40, Align::Left).coverage);
    // A character it has stays itself.
    EXPECT_NE(Regular().Render("\u00b7", 40, Align::Left).coverage, missing.coverage);

    // Malformed UTF-8 shows one replacement sign per bad byte.
    struct Case {
        const char* bytes;
        const char* shown;
    };
    // A hex escape runs on through every hex digit after it. "\xc3x" ends where intended because x
    // is not one; a letter from a to f there would need a split literal.
    const Case cases[] = {
        {"\xff", "\ufffd"},                   // never a UTF-8 byte
        {"a\xc3", "a\ufffd"},                 // cut short at the end
        {"\xc3x", "\ufffdx"},                 // a lead byte without its continuation
        {"\xc0\xaf", "\ufffd\ufffd"},         // overlong
        {"\xed\xa0\x80", "\ufffd\ufffd\ufffd"},  // a UTF-16 surrogate
    };
    for (const Case& c : cases) {
        // The expected side is valid UTF-8 that spells out the replacement signs, so equal
        // coverage proves both their number and their place: three bad bytes must draw three
        // signs.
        EXPECT_EQ(Regular().Render(c.bytes, 30, Align::Left).coverage, Regular().Render(c.shown, 30, Align::Left).coverage)
            << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(TrueTypeFontTest, NothingToDrawIsAnEmptyBitmap) {
    struct Case {
        const char* text;
        int size;
    };
    // A lone newline counts as nothing to draw, although an empty line between others does take up
    // height. Zero and negative sizes give the same empty bitmap instead of an error.
    for (const Case c : {Case{"", 30}, Case{"x", 0}, Case{"x", -4}, Case{"\n", 30}}) {
        const TrueTypeFont::Bitmap b = Regular().Render(c.text, c.size, Align::Left);
        EXPECT_EQ(b.width, 0) << testing::PrintToString(std::string(c.text)) << " at " << c.size;
        EXPECT_EQ(b.height, 0);
        EXPECT_TRUE(b.coverage.empty());
    }
}

TEST(TrueTypeFontTest, AFileThatIsNoFontIsRefusedInOneLineNamingIt) {
    const std::filesystem::path folder = testing_support::FreshTempFolder("truetype-font");
    const std::string font = testing_support::ReadFile(GlTextCache::kRegularFont);
    // Makes sure that the first 4096 bytes are truly a fragment: the file still starts like a
    // font, but its tables point beyond the cut.
    ASSERT_GT(font.size(), 100000u);
    testing_support::WriteFile(folder / "cut.ttf", font.substr(0, 4096));
    testing_support::WriteFile(folder / "words.ttf", "this is a text file, not a font\n");
    testing_support::WriteFile(folder / "empty.ttf", "");
    std::filesystem::create_directory(folder / "folder.ttf");
    struct Case {
        const char* name;
        const char* why;
    };
    const Case cases[] = {
        {"absent.ttf", "No such file or directory"},
        {"cut.ttf", "lies past the end"},
        {"words.ttf", "not a TrueType font"},
        {"empty.ttf", "the file is empty"},
        {"folder.ttf", "not a regular file"},
    };
    for (const Case& c : cases) {
        const std::string path = (folder / c.name).string();
        try {
            const TrueTypeFont opened(path);
            // Records the failure without leaving the test, so the remaining cases and the
            // folder's removal still run.
            ADD_FAILURE() << c.name << " opened";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Cannot open the font " + path + ": "), std::string::npos) << message;
            EXPECT_NE(message.find(c.why), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(TrueTypeFontTest, ATextCacheWithoutAFontSaysSoOnceAndDrawsOnlyWhatItCan) {
    if (gl_testing::Window() == nullptr) GTEST_SKIP() << "no display";
    // The capture must exist before the cache, since the message is expected as soon as the cache
    // is constructed.
    const engine::LogCapture log;
    const std::string absent = "/nonexistent/flipduel/Regular.ttf";
    GlTextCache cache(absent, GlTextCache::kBoldFont);
    EXPECT_EQ(log.CountContaining("Cannot open the font " + absent), 1);
    // A style whose font is absent yields null and does not borrow the bold font, which did load.
    EXPECT_EQ(cache.Get("Wins", 30, engine::Text::FontStyle::Normal, Align::Left, 1), nullptr);
    const GlTextCache::Entry* bold = cache.Get("Wins", 30, engine::Text::FontStyle::Bold, Align::Left, 1);
    ASSERT_NE(bold, nullptr);
    // The cached entry must have the same size as a direct rendering with the bold font.
    EXPECT_EQ(bold->height, Bold().MetricsAt(30).height);
    EXPECT_EQ(bold->width, Bold().Render("Wins", 30, Align::Left).width);
}

}  // namespace
