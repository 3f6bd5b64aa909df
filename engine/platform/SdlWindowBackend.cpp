#include "engine/platform/SdlWindowBackend.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/platform/LeakCheck.h"
#include "engine/platform/gl/GlFunctions.h"

namespace engine {

namespace {

// Phones report fingers per touch device; one key keeps fingers of two devices apart.
std::int64_t FingerKey(const SDL_TouchFingerEvent& e) noexcept {
    // Finger 2 on device 1 gives 2 * 31 + 1 = 63, on device 3 it gives 65. Down, motion and up
    // must all use this key, or the queue could not match them.
    return static_cast<std::int64_t>(e.fingerId) * 31 + static_cast<std::int64_t>(e.touchId);
}

// SDL counts left, middle, right, while the engine wants right before middle, so the numbers are
// mapped one by one. Other buttons give -1, which the caller passes on to the queue.
int ButtonIndex(Uint8 sdlButton) noexcept {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Mesa's drivers hold a few blocks until the display closes and unloads them at exit. Unmapped,
// those blocks reach LeakSanitizer from a module it cannot name, which no suppression can match;
// kept mapped, they stay reachable. Only a sanitizer build keeps them.
void KeepGlDriversLoadedForLeakCheck() {
    if (!kLeakChecked) return;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD only finds a module that is mapped already, and RTLD_NODELETE pins it,
            // so a later dlclose does not unmap it. The handle is dropped on purpose. Returning 0
            // carries the walk on to the next module.
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                (void)dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace

// When this throws, the destructor does not run, so a failed start is not matched by a quit.
SdlWindowBackend::Video::Video() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
    }
}

SdlWindowBackend::Video::~Video() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowBackend::WindowDestroyer::operator()(SDL_Window* window) const noexcept {
    SDL_DestroyWindow(window);
}

void SdlWindowBackend::ContextDeleter::operator()(void* context) const noexcept {
    SDL_GL_DeleteContext(context);
}

SdlWindowBackend::SdlWindowBackend(const Options& options)
    : m_Fullscreen(options.fullscreen), m_SimulateNotch(options.simulateNotch) {
    if (options.width <= 0 || options.height <= 0)
        throw std::runtime_error("the window size must be positive");
    const bool opened = (!options.preferGles && CreateWindowAndContext(options, false)) ||
                        CreateWindowAndContext(options, true);
    if (!opened)
        throw std::runtime_error(std::string("no OpenGL 3.3 or OpenGL ES 3.0 window: ") + SDL_GetError());
    KeepGlDriversLoadedForLeakCheck();
    if (const auto missing = LoadGlFunctions())
        throw std::runtime_error("the OpenGL driver has no " + std::string(*missing));

#ifndef __EMSCRIPTEN__
    // Frames are paced by the game loop; vsync would stall ticks behind the display. Where the
    // driver insists on it (or has none, as under Xvfb) the loop still keeps time. (In the
    // browser the page's animation frames pace it, and SDL would take a swap interval for the
    // timing of the browser's main loop instead.)
    if (SDL_GL_SetSwapInterval(0) != 0) Debug::Log("vsync stays as the driver has it: {}", SDL_GetError());
#endif
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* driver = SDL_GetCurrentVideoDriver();
    m_GlDescription = std::string(version != nullptr ? version : "?") + " on " +
                      (renderer != nullptr ? renderer : "?") + ", SDL video " +
                      (driver != nullptr ? driver : "?");
    Debug::Log("Window {}x{}, {}", options.width, options.height, m_GlDescription);

    UpdateScreen();
    NoteTouchDevice();
}

// Members go in reverse order of declaration: the context first, then its window, and SDL video
// last.
SdlWindowBackend::~SdlWindowBackend() = default;

// Makes one attempt with one API. On false both m_Window and m_Context are empty, so the caller
// can try again or throw without cleaning up.
bool SdlWindowBackend::CreateWindowAndContext(const Options& options, bool gles) {
    // GL attributes are global to SDL and are read when the window and context are made, so they
    // are cleared of an earlier attempt and set before both.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window is made again for the second try: its pixel format belongs to the first API.
    m_Context.reset();
    m_Window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags));
    if (!m_Window) return false;
    m_Context.reset(SDL_GL_CreateContext(m_Window.get()));
    if (!m_Context) {
        Debug::Log("No {} context: {}", gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core", SDL_GetError());
        m_Window.reset();
        return false;
    }
    m_Gles = gles;
    return true;
}

// A quit does not end the loop: the rest of the queue is still drained, and open is never set back
// to true.
bool SdlWindowBackend::PumpEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event, open);
    return open;
}

void SdlWindowBackend::HandleEvent(const SDL_Event& event, bool& open) {
    const bool taken = m_EventFilter && m_EventFilter(event);
    if (taken && event.type != SDL_QUIT && event.type != SDL_WINDOWEVENT) return;
    switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window, open);
            break;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0) break;
            if (event.key.keysym.sym == SDLK_F11) {
                SetFullscreen(!m_Fullscreen);
            } else if (event.key.keysym.sym >= SDLK_F1 && event.key.keysym.sym <= SDLK_F12 &&
                       m_OnFunctionKey) {
                m_OnFunctionKey(static_cast<int>(event.key.keysym.sym - SDLK_F1) + 1);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            m_Pointers.MouseMove(PointToPixels(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            m_Pointers.MouseButton(ButtonIndex(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                                   PointToPixels(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
            // A finger proves a touch screen even where SDL lists no device for it.
            Input::SetTouchSupported(true);
            m_Pointers.FingerDown(FingerKey(event.tfinger),
                                  NormalizedToPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            m_Pointers.FingerMove(FingerKey(event.tfinger),
                                  NormalizedToPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            m_Pointers.FingerUp(FingerKey(event.tfinger),
                                NormalizedToPixels(event.tfinger.x, event.tfinger.y));
            break;
        default:
            break;
    }
}

void SdlWindowBackend::HandleWindowEvent(const SDL_WindowEvent& event, bool& open) {
    // Events carry the id of their window; those of another window in the process must not resize,
    // hide or close this one.
    if (event.windowID != SDL_GetWindowID(m_Window.get())) return;
    switch (event.event) {
        // SDL sends this for every change of size, also one made by the program, unlike
        // SDL_WINDOWEVENT_RESIZED.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateScreen();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            m_Shown = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_Shown = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_Focused = false;
            // Fingers on a window that lost focus never come up; the system took them.
            m_Pointers.CancelFingers();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_Focused = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
        default:
            break;
    }
    UpdateVisibility();
}

// Shown and focused are tracked apart but reported as one. Minimising may bring both a focus loss
// and a minimise: the first reports hidden, the second finds nothing new. Coming back reports only
// once both are true. The new state is stored before the callback runs, so a nested call does not
// report it twice.
void SdlWindowBackend::UpdateVisibility() {
    const bool shown = isGameShown();
    if (shown == m_ReportedShown) return;
    m_ReportedShown = shown;
    if (m_OnVisibility) m_OnVisibility(shown);
}

void SdlWindowBackend::UpdateScreen() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m_Window.get(), &width, &height);
    if (width <= 0 || height <= 0) return;  // minimised on some systems: keep the last known size
    m_PixelWidth = width;
    m_PixelHeight = height;
    Screen::SetResolution(width, height);
    if (m_SimulateNotch) {
        Screen::SetSafeArea(NotchSafeArea(width, height));
    } else if (m_SafeAreaSource) {
        int pointWidth = 0;
        int pointHeight = 0;
        SDL_GetWindowSize(m_Window.get(), &pointWidth, &pointHeight);
        Screen::SetSafeArea(InsetSafeArea(width, height, pointWidth, pointHeight, m_SafeAreaSource()));
    }
    Screen::SetOrientation(height > width ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft);
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_Window.get());
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0) {
        int windowWidth = 0;
        SDL_GetWindowSize(m_Window.get(), &windowWidth, nullptr);
        // SDL reports the display's DPI in window points; the screen counts pixels.
        Screen::SetDpi(windowWidth > 0 ? dpi * static_cast<float>(width) / static_cast<float>(windowWidth)
                                       : dpi);
    }
}

void SdlWindowBackend::SetSafeAreaSource(SafeAreaSource source) {
    m_SafeAreaSource = std::move(source);
    UpdateScreen();
}

void SdlWindowBackend::NoteTouchDevice() {
    if (SDL_GetNumTouchDevices() > 0) Input::SetTouchSupported(true);
}

void SdlWindowBackend::SwapBuffers() {
    SDL_GL_SwapWindow(m_Window.get());
}

// The flag changes only when SDL agrees, so the next F11 toggles from the state the window is
// really in.
void SdlWindowBackend::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(m_Window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogWarning("Cannot {} fullscreen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
        return;
    }
    m_Fullscreen = fullscreen;
    // Done at once rather than on the size event, so that pointer events handled before it already
    // scale by the new size.
    UpdateScreen();
}

// In an 800x600 window drawn at 1600x1200, the point (0, 0) becomes (0.5 * 2, 1200 - 0.5 * 2) =
// (1, 1199), close under the top left corner.
Vector2 SdlWindowBackend::PointToPixels(int x, int y) const noexcept {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(m_Window.get(), &windowWidth, &windowHeight);
    // A window without a size would divide by zero below.
    if (windowWidth <= 0 || windowHeight <= 0) return Vector2(0.0f);
    const float sx = static_cast<float>(m_PixelWidth) / static_cast<float>(windowWidth);
    const float sy = static_cast<float>(m_PixelHeight) / static_cast<float>(windowHeight);
    // The pointer is at the middle of the pixel it is over.
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(m_PixelHeight) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives fingers as fractions of the window with y downwards: (0.25, 0.25) at 1600x1200 becomes
// (400, 900). Fractions name no pixel, so there is no half pixel to add.
Vector2 SdlWindowBackend::NormalizedToPixels(float x, float y) const noexcept {
    return {x * static_cast<float>(m_PixelWidth), (1.0f - y) * static_cast<float>(m_PixelHeight)};
}

Rect SdlWindowBackend::InsetSafeArea(int pixelWidth, int pixelHeight, int pointWidth, int pointHeight,
                                     const SafeAreaInsets& insets) noexcept {
    const auto w = static_cast<float>(pixelWidth);
    const auto h = static_cast<float>(pixelHeight);
    const float sx = pointWidth > 0 ? w / static_cast<float>(pointWidth) : 1.0f;
    const float sy = pointHeight > 0 ? h / static_cast<float>(pointHeight) : 1.0f;
    // Whole pixels, never past the middle of the screen: a display reports nothing bigger.
    const float left = std::clamp(std::round(insets.left * sx), 0.0f, w / 2.0f);
    const float right = std::clamp(std::round(insets.right * sx), 0.0f, w / 2.0f);
    const float top = std::clamp(std::round(insets.top * sy), 0.0f, h / 2.0f);
    const float bottom = std::clamp(std::round(insets.bottom * sy), 0.0f, h / 2.0f);
    return {left, bottom, w - left - right, h - top - bottom};
}

Rect SdlWindowBackend::NotchSafeArea(int width, int height) noexcept {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Proportions of a notched phone: a camera housing on the long edge that is up, a home bar
    // opposite in portrait; in landscape the housing can be on either side.
    if (height > width) {
        // For 1000x2000 the top is 108 and the bottom 84, which leaves {0, 84, 1000, 1808}.
        const float top = std::round(h * 0.054f);
        const float bottom = std::round(h * 0.042f);
        return {0.0f, bottom, w, h - top - bottom};
    }
    // For 2000x1000 each side loses 108 and the bottom 25, which leaves {108, 25, 1784, 975}.
    const float side = std::round(w * 0.054f);
    const float bottom = std::round(h * 0.025f);
    return {side, bottom, w - 2.0f * side, h - bottom};
}

}  // namespace engine
