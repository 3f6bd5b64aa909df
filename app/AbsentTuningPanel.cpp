/*
 * Stands in for the tuning panel by filtering the window's events: F1 is taken before the game
 * sees it, and requests to open the panel or show a notice end in one shared warning.
 */
#include "app/AbsentTuningPanel.h"

#include <SDL.h>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlWindowBackend.h"

namespace app {

AbsentTuningPanel::AbsentTuningPanel(engine::SdlWindowBackend& window) : m_Window(window) {
    // The filter holds `this`, so the destructor clears it, and the window has to outlive the
    // panel.
    m_Window.SetEventFilter([this](const SDL_Event& event) { return OnEvent(event); });
}

AbsentTuningPanel::~AbsentTuningPanel() {
    m_Window.SetEventFilter(nullptr);
}

void AbsentTuningPanel::SetOpen(bool open) {
    if (open) SayAbsent();
}

void AbsentTuningPanel::ShowNotice(std::string /*text*/) {
    SayAbsent();
}

bool AbsentTuningPanel::OnEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.keysym.sym != SDLK_F1) return false;
    // Repeats from a held F1 are swallowed too, without asking for the warning.
    if (event.key.repeat == 0) SayAbsent();
    return true;
}

void AbsentTuningPanel::SayAbsent() {
    if (m_Said) return;
    m_Said = true;
    engine::Debug::LogWarning(kMessage);
}

WindowPanel& AddWindowPanel(engine::Runtime& runtime, engine::SdlWindowBackend& window, engine::GlRenderer& /*renderer*/,
                            content::ParameterTuning& /*tuning*/) {
    return runtime.AddSubsystem<AbsentTuningPanel>(window);
}

}  // namespace app
