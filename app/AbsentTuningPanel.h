#pragma once

#include <string>

#include "app/WindowPanel.h"
#include "engine/core/Subsystem.h"

union SDL_Event;

namespace app {

// The tuning panel's place in a build without it. What would open the panel or show a line
// through it (F1, --tuning-panel, F5's notice) says once, on the log, that the panel is not in
// this build; F1 stays kept from the game, as the panel keeps it.
class AbsentTuningPanel final : public engine::Subsystem, public WindowPanel {
public:
    static constexpr const char* kMessage =
        "the tuning panel is not in this build: F1 opens nothing, and what a key did is on the console only";

    explicit AbsentTuningPanel(engine::SdlWindowBackend& window);
    ~AbsentTuningPanel() override;

    void SetOpen(bool open) override;
    void ShowNotice(std::string text) override;

private:
    bool OnEvent(const SDL_Event& event);
    void SayAbsent();

    engine::SdlWindowBackend& m_Window;
    bool m_Said = false;
};

}  // namespace app
