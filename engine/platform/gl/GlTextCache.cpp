/*
 * Rasterises a string the first time it is asked for and hands back the stored texture afterwards.
 * Get settles the key, looks it up, and on a miss has Render turn the font's coverage bitmap into
 * a GL texture. Each successful Get stamps its entry with the caller's frame number, and
 * EvictUnusedSince compares against that stamp, so both must be given numbers from the same
 * counter.
 */
#include "engine/platform/gl/GlTextCache.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {

std::size_t GlTextCache::KeyHash::operator()(const KeyView& k) const noexcept {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    // Each part is mixed with the running hash, so order matters: size 12 with style 1 and size 1
    // with style 12 normally hash apart.
    for (const int part : {k.pixelSize, k.style, k.align}) {
        h ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

namespace {

// Only std::runtime_error becomes an empty optional; any other exception leaves the cache's
// constructor.
std::optional<TrueTypeFont> OpenFont(const std::string& path) {
    try {
        return TrueTypeFont(path);
    } catch (const std::runtime_error& error) {
        Debug::LogError("{}; its text is not drawn", error.what());
        return std::nullopt;
    }
}

}  // namespace

GlTextCache::GlTextCache(const std::string& regularFont, const std::string& boldFont)
    : m_Regular(OpenFont(regularFont)), m_Bold(OpenFont(boldFont)) {}

GlTextCache::~GlTextCache() = default;

const TrueTypeFont* GlTextCache::FontFor(Text::FontStyle style) const noexcept {
    if (style == Text::FontStyle::Bold && m_Bold) return &*m_Bold;
    return m_Regular ? &*m_Regular : nullptr;
}

const GlTextCache::Entry* GlTextCache::Get(std::string_view text, int pixelSize, Text::FontStyle style,
                                           LineAlign align, std::uint64_t frame) {
    // Render dereferences FontFor's result unchecked and relies on this test.
    if (text.empty() || pixelSize < 1 || FontFor(style) == nullptr) return nullptr;
    // Line alignment only tells lines apart; one line looks the same either way.
    if (text.find('\n') == std::string_view::npos) align = LineAlign::Left;
    const KeyView view{text, pixelSize, static_cast<int>(style), static_cast<int>(align)};
    auto it = m_Entries.find(view);
    if (it == m_Entries.end()) {
        Entry entry = Render(text, pixelSize, style, align);
        // A text that yields no coverage is not stored, so asking again rasterises again.
        if (!entry.texture) return nullptr;
        it = m_Entries
                 .emplace(Key{std::string(text), view.pixelSize, view.style, view.align}, std::move(entry))
                 .first;
    }
    it->second.lastUsed = frame;
    // Rehashing leaves unordered_map elements in place, so the pointer survives later insertions
    // and ends with the entry's eviction.
    return &it->second;
}

void GlTextCache::EvictUnusedSince(std::uint64_t frame) {
    // The bound is strict: given frame 100, an entry last used in 99 goes and one used in 100
    // stays.
    std::erase_if(m_Entries, [frame](const auto& item) { return item.second.lastUsed < frame; });
}

GlTextCache::Entry GlTextCache::Render(std::string_view text, int pixelSize, Text::FontStyle style,
                                       LineAlign align) const {
    const TrueTypeFont::Bitmap bitmap = FontFor(style)->Render(text, pixelSize, align);
    if (bitmap.coverage.empty()) return {};

    Entry entry;
    entry.texture = GlTexture::Create();
    entry.width = bitmap.width;
    entry.height = bitmap.height;
    glBindTexture(GL_TEXTURE_2D, entry.texture.get());
    // Coverage rows are packed without padding. Under GL's default alignment of 4, a 5-pixel row
    // would be read as 8 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Coverage read as white with that alpha: the shader tints it.
    if (HasTextureSwizzle()) {
        // One channel, swizzled.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.width, bitmap.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     bitmap.coverage.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        // White pixels spelt out, four times the memory.
        std::vector<std::uint8_t> rgba(bitmap.coverage.size() * 4, 255);
        // Only alpha is overwritten: coverage 128 becomes 255, 255, 255, 128.
        for (std::size_t i = 0; i < bitmap.coverage.size(); ++i) rgba[i * 4 + 3] = bitmap.coverage[i];
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    }
    // GL's default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return entry;
}

}  // namespace engine
