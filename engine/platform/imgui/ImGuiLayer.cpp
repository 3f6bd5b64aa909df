/*
 * Sets up an ImGui context with one font and its SDL2 and OpenGL 3 backends, then passes events
 * and frames through to them. Construction runs in a fixed order: context, glyph ranges, atlas,
 * backends, upload. The two started flags record how far it came, so Shutdown can undo a partial
 * start as well as a full one. Afterwards events go to ProcessEvent, and each BeginFrame is
 * matched by one EndFrame.
 */
#include "engine/platform/imgui/ImGuiLayer.h"

#include <stdexcept>

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

namespace engine {

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, bool gles, const Font& font) {
    IMGUI_CHECKVERSION();
    m_Context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsDark();
    try {
        // Checked first because ImGui may assert on a file it cannot open, where a missing font
        // should end in an exception.
        if (std::error_code error; !std::filesystem::is_regular_file(font.file, error))
            throw std::runtime_error("no font file " + font.file.string());
        ImFontGlyphRangesBuilder glyphs;
        glyphs.AddRanges(io.Fonts->GetGlyphRangesDefault());
        for (const std::string& text : font.texts) glyphs.AddText(text.c_str(), text.c_str() + text.size());
        // ImGui keeps the pointer to these ranges rather than a copy, so they must outlive the
        // Build call below.
        ImVector<ImWchar> ranges;
        glyphs.BuildRanges(&ranges);
        if (io.Fonts->AddFontFromFileTTF(font.file.c_str(), font.pixelSize, nullptr, ranges.Data) == nullptr)
            throw std::runtime_error("cannot read the font " + font.file.string());
        if (!io.Fonts->Build()) throw std::runtime_error("cannot build the font atlas of " + font.file.string());
        m_GlyphCount = io.Fonts->Fonts[0]->Glyphs.Size;
        m_AtlasWidth = io.Fonts->TexWidth;
        m_AtlasHeight = io.Fonts->TexHeight;

        m_SdlStarted = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
        if (!m_SdlStarted) throw std::runtime_error("the ImGui SDL2 backend does not start");
        m_GlStarted = ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
        // The backend would otherwise create its objects at the first new frame; the atlas has to
        // be uploaded before its pixels are dropped below.
        if (!m_GlStarted || !ImGui_ImplOpenGL3_CreateDeviceObjects())
            throw std::runtime_error("the ImGui OpenGL 3 backend does not start");
        // On the GPU now: the pixels and the font file need not stay in memory.
        io.Fonts->ClearTexData();
        io.Fonts->ClearInputData();
    } catch (...) {
        // A constructor that throws gets no destructor call, so what has started is taken down
        // here.
        Shutdown();
        throw;
    }
}

ImGuiLayer::~ImGuiLayer() {
    Shutdown();
}

// Backends go before the context, since they keep their state in it. The null check makes a second
// call do nothing.
void ImGuiLayer::Shutdown() noexcept {
    if (m_Context == nullptr) return;
    if (m_GlStarted) ImGui_ImplOpenGL3_Shutdown();
    if (m_SdlStarted) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_Context);
    m_Context = nullptr;
    m_GlStarted = m_SdlStarted = false;
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // ImGui updates the capture flags in NewFrame, so the answer reflects the latest frame begun,
    // not this event.
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiLayer::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Comes last because the backends first supply the display size, time step and input it reads.
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
