#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/input/PointerEventQueue.h"

struct SDL_Window;
union SDL_Event;
struct SDL_WindowEvent;

namespace engine {

// The desktop (and phone) window: an SDL2 window with an OpenGL context, and the bridge from
// SDL's events to the engine's Input and Screen.
//
// The context is OpenGL 3.3 core where the driver has it, else OpenGL ES 3.0; it is current on
// the calling thread from construction on, with vsync off (the app paces frames itself).
//
// Events, on PumpEvents:
//   - mouse motion and buttons feed the mouse; SDL's copies of touches as mouse events are
//     dropped, so that a touch is not seen twice;
//   - fingers feed touches (positions turned into pixels, origin bottom-left); a touch device,
//     or a first finger, makes Input take the touch path;
//   - the drawable size (pixels, which high-DPI screens make larger than the window) is the
//     Screen's resolution; the safe area is all of it, clear of a simulated notch, or clear of
//     the cut-outs the safe-area source reports (a browser's CSS insets); the orientation is
//     portrait when taller than wide, else landscape;
//   - hiding, minimising or losing focus hides the game, the reverse shows it again: the
//     visibility callback hears each change once;
//   - F11 toggles fullscreen; the other function keys go to the function-key callback; closing
//     the window ends PumpEvents' run.
class SdlWindowBackend {
public:
    struct Options {
        std::string title = "flipduel";
        int width = Screen::kDefaultWidth;  // window size in screen points
        int height = Screen::kDefaultHeight;
        bool fullscreen = false;
        // Keeps a phone's notch and home bar out of the safe area, to try layouts on a desktop.
        bool simulateNotch = false;
        // Skips desktop GL and asks for OpenGL ES 3.0 straight away.
        bool preferGles = false;
    };
    // How far the display's cut-outs keep the safe area in from each edge, in window points.
    struct SafeAreaInsets {
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float left = 0.0f;
        friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
    };
    // Asked for the insets whenever the window's size changes (a phone turned, say).
    using SafeAreaSource = std::function<SafeAreaInsets()>;
    using VisibilityCallback = std::function<void(bool isGameShown)>;
    // Hears F1 to F12 (but F11, and F1 when the tuning panel takes it first) pressed, by number.
    using FunctionKeyCallback = std::function<void(int number)>;
    // Sees each event before the game does; true keeps a pointer or key event from the game (an
    // overlay has it). Window events reach the window whatever it answers.
    using EventFilter = std::function<bool(const SDL_Event& event)>;

    // Throws std::runtime_error when SDL, the window or every GL context fails.
    explicit SdlWindowBackend(const Options& options);
    ~SdlWindowBackend();
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    // Handles every pending event; false once the window has been closed.
    bool PumpEvents();
    // Sets the next tick's touches and mouse from the events gathered so far; call before each tick.
    void FeedInput() { m_Pointers.FeedNextTick(); }
    void SwapBuffers();

    void SetFullscreen(bool fullscreen);
    [[nodiscard]] bool fullscreen() const noexcept { return m_Fullscreen; }
    void SetVisibilityCallback(VisibilityCallback callback) { m_OnVisibility = std::move(callback); }
    void SetFunctionKeyCallback(FunctionKeyCallback callback) { m_OnFunctionKey = std::move(callback); }
    void SetEventFilter(EventFilter filter) { m_EventFilter = std::move(filter); }
    // Asks the source at once and at every size change from then on; a simulated notch, when
    // asked for, still takes its place. Null: the whole screen is safe.
    void SetSafeAreaSource(SafeAreaSource source);
    // The GL context (SDL_GLContext), for what draws into it beside the renderer.
    [[nodiscard]] void* glContext() const noexcept { return m_Context.get(); }
    [[nodiscard]] bool isGameShown() const noexcept { return m_Shown && m_Focused; }

    [[nodiscard]] bool isGles() const noexcept { return m_Gles; }
    // The SDL window, for what SDL offers beyond this class; owned by it.
    [[nodiscard]] SDL_Window* sdlWindow() const noexcept { return m_Window.get(); }
    // "OpenGL 4.5 (Core Profile) Mesa ..." and the like, for the log.
    [[nodiscard]] const std::string& glDescription() const noexcept { return m_GlDescription; }

    // The safe area a phone with a notch would report for a screen of this size.
    [[nodiscard]] static Rect NotchSafeArea(int width, int height) noexcept;
    // The safe area in pixels (origin bottom-left) of a screen of this many pixels shown over
    // this many window points, clear of the insets.
    [[nodiscard]] static Rect InsetSafeArea(int pixelWidth, int pixelHeight, int pointWidth, int pointHeight,
                                            const SafeAreaInsets& insets) noexcept;

private:
    struct Video {
        Video();
        ~Video();
        Video(const Video&) = delete;
        Video& operator=(const Video&) = delete;
    };
    struct WindowDestroyer {
        void operator()(SDL_Window* window) const noexcept;
    };
    struct ContextDeleter {
        void operator()(void* context) const noexcept;
    };

    bool CreateWindowAndContext(const Options& options, bool gles);
    void HandleEvent(const SDL_Event& event, bool& open);
    void HandleWindowEvent(const SDL_WindowEvent& event, bool& open);
    void UpdateScreen();
    void UpdateVisibility();
    void NoteTouchDevice();
    // A window point (origin top-left) in drawable pixels with the origin bottom-left.
    [[nodiscard]] Vector2 PointToPixels(int x, int y) const noexcept;
    [[nodiscard]] Vector2 NormalizedToPixels(float x, float y) const noexcept;

    Video m_Video;
    std::unique_ptr<SDL_Window, WindowDestroyer> m_Window;
    std::unique_ptr<void, ContextDeleter> m_Context;  // SDL_GLContext
    PointerEventQueue m_Pointers;
    VisibilityCallback m_OnVisibility;
    FunctionKeyCallback m_OnFunctionKey;
    EventFilter m_EventFilter;
    SafeAreaSource m_SafeAreaSource;
    bool m_Gles = false;
    bool m_Fullscreen = false;
    bool m_SimulateNotch = false;
    bool m_Shown = true;
    bool m_Focused = true;
    bool m_ReportedShown = true;
    int m_PixelWidth = 0;
    int m_PixelHeight = 0;
    std::string m_GlDescription;
};

}  // namespace engine
