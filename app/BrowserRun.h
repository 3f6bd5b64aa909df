#pragma once

#include <iosfwd>
#include <memory>
#include <optional>

#include "app/BrowserFrameLoop.h"
#include "app/CommandLine.h"
#include "app/Session.h"

namespace engine {
class GlRenderer;
class SdlWindowBackend;
}  // namespace engine

namespace app {

// The save file's folder in the browser, set once by the app before anything reads it: a folder
// of the page's own in-memory file system, filled from and stored into IndexedDB
// (BrowserSaveStore; app/web/save-store.js names it too).
inline constexpr const char* kBrowserDataFolder = "/data";

// The game in the browser page, as RunWindowed plays it in a window: the canvas is the window
// (the page's size at its pixel ratio, following its resizes, the safe area clear of the CSS
// insets the page reports), Web Audio the device, and the start-up the session's, all on the
// page's one thread, with no worker. Once started, the browser's animation frames drive it
// (BrowserFrameLoop). It keeps its own copy of the options: nothing on the stack of the code
// that started it outlives the start.
class BrowserRun {
public:
    BrowserRun(CommandLine options, std::ostream& out, std::ostream& err);
    ~BrowserRun();
    BrowserRun(const BrowserRun&) = delete;
    BrowserRun& operator=(const BrowserRun&) = delete;

    // Opens the canvas and the audio, loads the content and the start scene. The exit code of a
    // start that fails (said in one line on `err`, which the page shows as well), else 0.
    [[nodiscard]] int Start();
    // One animation frame; false once the run has ended.
    [[nodiscard]] bool Frame();

private:
    CommandLine m_Options;
    std::ostream& m_Out;
    std::ostream& m_Err;
    // The session's world and the renderer in it go before the window that holds their GL context.
    std::unique_ptr<engine::SdlWindowBackend> m_Window;
    std::unique_ptr<Session> m_Session;
    engine::GlRenderer* m_Renderer = nullptr;
    std::optional<BrowserFrameLoop> m_Loop;
    bool m_AudioOpened = false;
};

// Starts the game in the page and hands the browser's animation frames to it (one call per
// requestAnimationFrame). Returns at once: the game lives on for the page's life. The exit code
// of a start that fails, else 0.
int RunInBrowser(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
