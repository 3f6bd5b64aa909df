#include "engine/platform/gl/GlTextCache.h"

#include <functional>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

GlTextCache::Library::Library() : ok(TTF_Init() == 0) {
    if (!ok) Debug::LogError("SDL2_ttf does not start: {}; text is not drawn", TTF_GetError());
}

GlTextCache::Library::~Library() {
    if (ok) TTF_Quit();
}

void GlTextCache::FontCloser::operator()(TTF_Font* font) const noexcept {
    TTF_CloseFont(font);
}

std::size_t GlTextCache::KeyHash::operator()(const KeyView& k) const noexcept {
    std::size_t h = std::hash<std::string_view>{}(k.text);
    for (const int part : {k.pixelSize, k.style, k.align}) {
        h ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return h;
}

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

TTF_Font* OpenFont(const char* path) {
    // The size is set before each rendering; this one only opens the face.
    TTF_Font* font = TTF_OpenFont(path, 16);
    if (font == nullptr)
        Debug::LogError("Cannot open the font {}: {}; its text is not drawn", path, TTF_GetError());
    return font;
}

}  // namespace

GlTextCache::GlTextCache() {
    if (!m_Library.ok) return;
    m_Regular.reset(OpenFont(kRegularFont));
    m_Bold.reset(OpenFont(kBoldFont));
}

GlTextCache::~GlTextCache() = default;

TTF_Font* GlTextCache::FontFor(Text::FontStyle style) noexcept {
    TTF_Font* font = style == Text::FontStyle::Bold ? m_Bold.get() : m_Regular.get();
    return font != nullptr ? font : m_Regular.get();
}

const GlTextCache::Entry* GlTextCache::Get(std::string_view text, int pixelSize, Text::FontStyle style,
                                           LineAlign align, std::uint64_t frame) {
    if (text.empty() || pixelSize < 1 || FontFor(style) == nullptr) return nullptr;
    // Line alignment only tells lines apart; one line looks the same either way.
    if (text.find('\n') == std::string_view::npos) align = LineAlign::Left;
    const KeyView view{text, pixelSize, static_cast<int>(style), static_cast<int>(align)};
    auto it = m_Entries.find(view);
    if (it == m_Entries.end()) {
        Entry entry = Render(text, pixelSize, style, align);
        if (!entry.texture) return nullptr;
        it = m_Entries
                 .emplace(Key{std::string(text), view.pixelSize, view.style, view.align}, std::move(entry))
                 .first;
    }
    it->second.lastUsed = frame;
    return &it->second;
}

void GlTextCache::EvictUnusedSince(std::uint64_t frame) {
    std::erase_if(m_Entries, [frame](const auto& item) { return item.second.lastUsed < frame; });
}

GlTextCache::Entry GlTextCache::Render(std::string_view text, int pixelSize, Text::FontStyle style,
                                       LineAlign align) {
    TTF_Font* font = FontFor(style);
    if (TTF_SetFontSize(font, pixelSize) != 0) return {};
    TTF_SetFontWrappedAlign(font, static_cast<int>(align));
    const std::string copy(text);  // SDL2_ttf wants a terminated string
    // Wrap length 0: break at newlines only.
    const SurfacePtr rendered(
        TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), SDL_Color{255, 255, 255, 255}, 0));
    if (!rendered) {
        Debug::LogWarning("Cannot render the text \"{}\": {}", copy, TTF_GetError());
        return {};
    }
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return {};

    Entry entry;
    entry.texture = GlTexture::Create();
    entry.width = rgba->w;
    entry.height = rgba->h;
    glBindTexture(GL_TEXTURE_2D, entry.texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return entry;
}

}  // namespace engine
