#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct ImGuiContext;

namespace engine {

// Dear ImGui on the game's window: its context, the SDL2 and OpenGL 3 backends, and one font.
// The font's atlas holds only the glyphs of the texts it is given (plus printable ASCII), so a
// Japanese font costs a small texture rather than tens of thousands of glyphs; the font file is
// let go once the atlas is on the GPU.
//
// Needs the window's GL context current from construction to destruction.
class ImGuiLayer {
public:
    struct Font {
        std::filesystem::path file;
        float pixelSize = 18.0f;
        std::vector<std::string> texts;  // UTF-8; every character they use gets a glyph
    };

    // Throws std::runtime_error when the font cannot be read or a backend does not start.
    ImGuiLayer(SDL_Window* window, void* glContext, bool gles, const Font& font);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Hands an event to ImGui; true when ImGui has the pointer or the keyboard for it, so the
    // game should not see it.
    bool ProcessEvent(const SDL_Event& event);
    // Between the two, ImGui's widget calls build this frame's UI; EndFrame draws it over
    // whatever the frame holds.
    void BeginFrame();
    void EndFrame();

    [[nodiscard]] int glyphCount() const noexcept { return m_GlyphCount; }
    [[nodiscard]] int atlasWidth() const noexcept { return m_AtlasWidth; }
    [[nodiscard]] int atlasHeight() const noexcept { return m_AtlasHeight; }

private:
    void Shutdown() noexcept;

    ImGuiContext* m_Context = nullptr;
    bool m_SdlStarted = false;
    bool m_GlStarted = false;
    int m_GlyphCount = 0;
    int m_AtlasWidth = 0;
    int m_AtlasHeight = 0;
};

}  // namespace engine
