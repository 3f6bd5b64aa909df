#include "app/BrowserRun.h"

#include <emscripten.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "app/WindowPanel.h"
#include "content/ParameterTuning.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/Audio.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"
#include "engine/platform/web/BrowserPage.h"

namespace app {

namespace {

// The page's visibility (a tab in the background) reaches the game as the window's does: through
// the app-events service's visibility callback.
void ReportVisibility(bool isGameShown) {
    if (const auto* local = dynamic_cast<const engine::LocalAppEventsSdk*>(&engine::Analytics::appEvents())) {
        local->SetGameShown(isGameShown);
    }
}

// Web Audio: the browser keeps it suspended until the page's first tap resumes it. The script
// processor mixes on the page's thread between frames, so its chunk is twice the desktop's, to
// ride out a long frame without a gap.
void OpenAudio() {
    engine::SdlAudioBackend::Options options;
    options.chunkSize = 2048;
    engine::SdlAudioBackend::OpenResult opened = engine::SdlAudioBackend::TryOpen(options);
    opened.Log();
    if (opened.backend) engine::Audio::SetBackend(std::move(opened.backend));
}

void RunFrame(void* run) {
    if (!static_cast<BrowserRun*>(run)->Frame()) emscripten_cancel_main_loop();
}

}  // namespace

BrowserRun::BrowserRun(CommandLine options, std::ostream& out, std::ostream& err)
    : m_Options(std::move(options)), m_Out(out), m_Err(err) {}

BrowserRun::~BrowserRun() {
    m_Loop.reset();
    m_Session.reset();
    // The device goes before SDL does.
    engine::Audio::SetBackend(nullptr);
}

int BrowserRun::Start() {
    try {
        m_Window = std::make_unique<engine::SdlWindowBackend>(engine::SdlWindowBackend::Options{
            .width = m_Options.windowWidth,
            .height = m_Options.windowHeight,
            .simulateNotch = m_Options.notch,
            // WebGL 2 is OpenGL ES 3.0; there is no desktop GL to try first.
            .preferGles = true,
        });
    } catch (const std::runtime_error& e) {
        m_Err << "flipduel: cannot open the canvas: " << e.what() << "\n";
        return 1;
    }
    m_Window->SetSafeAreaSource(&engine::BrowserPage::SafeAreaInsets);
    m_Out << "flipduel " << FLIPDUEL_VERSION << " (" << m_Window->glDescription() << ")" << std::endl;

    m_Session = std::make_unique<Session>(m_Options, m_Out, m_Err);
    try {
        m_Renderer = &m_Session->runtime().AddSubsystem<engine::GlRenderer>();
    } catch (const std::runtime_error& e) {
        m_Err << "flipduel: the renderer does not start: " << e.what() << "\n";
        return 1;
    }
    const int started = m_Session->Start({
        // The start-up's account ("save data: …, N matches won") goes to the console.
        .reportStartup = true,
        .tuning = true,
        .assetFolderWatched = false,
        .deviceInput = [this] { m_Window->FeedInput(); },
        .addSubsystems =
            [this](engine::Runtime& runtime, content::ParameterTuning* tuning) {
                AddWindowPanel(runtime, *m_Window, *m_Renderer, *tuning).SetOpen(m_Options.tuningPanel);
            },
    });
    if (started != 0) return started;
    m_Window->SetVisibilityCallback(&ReportVisibility);
    m_Loop.emplace(m_Options, BrowserFrameLoop::Parts{.window = *m_Window, .renderer = *m_Renderer, .session = *m_Session},
                   m_Out);
    return 0;
}

bool BrowserRun::Frame() {
    const bool running = m_Loop->Frame();
    // Web Audio opens once the first frame is shown, as the window's audio opens on a thread of its
    // own: opening it took a fifth of the page's start-up, and the browser keeps it silent until
    // the first tap anyway. Sounds before it go to the silent device.
    if (running && !m_AudioOpened) {
        m_AudioOpened = true;
        OpenAudio();
    }
    return running;
}

int RunInBrowser(const CommandLine& options, std::ostream& out, std::ostream& err) {
    // The browser's frames come after main has returned, so the run lives for the page's life.
    static std::unique_ptr<BrowserRun> s_Run;
    s_Run = std::make_unique<BrowserRun>(options, out, err);
    if (const int code = s_Run->Start(); code != 0) {
        s_Run.reset();
        return code;
    }
    // Frame rate 0: one call per requestAnimationFrame; returns at once.
    emscripten_set_main_loop_arg(&RunFrame, s_Run.get(), 0, false);
    return 0;
}

}  // namespace app
