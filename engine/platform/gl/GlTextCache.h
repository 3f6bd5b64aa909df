#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/platform/TrueTypeFont.h"
#include "engine/platform/gl/GlHandle.h"
#include "engine/ui/Text.h"

namespace engine {

// Text rasterised by TrueTypeFont into textures, one per distinct string, pixel size, style and
// line alignment, kept while it is drawn. A texture holds coverage alone, read as white glyphs:
// the shader tints them with the Text's colour and alpha, so a colour change or a fade reuses
// the same texture instead of rendering the string again every frame. Lines break at '\n'.
class GlTextCache {
public:
    // DejaVu Sans and its bold face: Debian's fonts-dejavu-core on the desktop, packed with the
    // assets in the browser (FLIPDUEL_FONT_DIR, set by the build).
    static constexpr const char* kRegularFont = FLIPDUEL_FONT_DIR "/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = FLIPDUEL_FONT_DIR "/DejaVuSans-Bold.ttf";

    using LineAlign = TrueTypeFont::LineAlign;

    struct Entry {
        GlTexture texture;
        int width = 0;  // pixels
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    // A font that cannot be opened is logged once; bold text then falls back to the regular face,
    // and without the regular face only bold text is drawn.
    GlTextCache() : GlTextCache(kRegularFont, kBoldFont) {}
    GlTextCache(const std::string& regularFont, const std::string& boldFont);
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // The texture for the text, rendered on first use; null for empty text, a size below 1 or no
    // font. The frame number marks the entry as in use.
    const Entry* Get(std::string_view text, int pixelSize, Text::FontStyle style, LineAlign align,
                     std::uint64_t frame);
    // Frees the textures not used since the given frame.
    void EvictUnusedSince(std::uint64_t frame);
    [[nodiscard]] std::size_t size() const noexcept { return m_Entries.size(); }

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        int style = 0;
        int align = 0;
    };
    struct KeyView {
        std::string_view text;
        int pixelSize = 0;
        int style = 0;
        int align = 0;
        friend bool operator==(const KeyView&, const KeyView&) = default;
    };
    static KeyView View(const Key& k) noexcept { return {k.text, k.pixelSize, k.style, k.align}; }
    static KeyView View(const KeyView& k) noexcept { return k; }
    // Lookups by view, so that finding a string drawn every frame does not copy it.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const noexcept;
        std::size_t operator()(const Key& k) const noexcept { return (*this)(View(k)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const noexcept {
            return View(a) == View(b);
        }
    };

    [[nodiscard]] const TrueTypeFont* FontFor(Text::FontStyle style) const noexcept;
    Entry Render(std::string_view text, int pixelSize, Text::FontStyle style, LineAlign align) const;

    std::optional<TrueTypeFont> m_Regular;
    std::optional<TrueTypeFont> m_Bold;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> m_Entries;
};

}  // namespace engine
