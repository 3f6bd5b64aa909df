#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "GlTestWindow.h"
#include "app/AbsentTuningPanel.h"
#include "engine/core/LogCapture.h"

namespace {

void PushKey(engine::SdlWindowBackend& window, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window.sdlWindow());
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

// A build without the tuning panel: each thing that would open it or show a line through it
// says once, on the log, that the panel is not there; F1 stays kept from the game's function
// keys while the panel's stand-in exists, and F5 still reaches them.
TEST(AbsentTuningPanelTest, SaysOnceThatThePanelIsNotInTheBuildAndKeepsF1FromTheGame) {
    engine::SdlWindowBackend* window = gl_testing::Window();
    if (window == nullptr) GTEST_SKIP() << "no display";
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine::LogCapture log;
    std::vector<int> heard;
    window->SetFunctionKeyCallback([&](int number) { heard.push_back(number); });
    {
        app::AbsentTuningPanel panel(*window);
        panel.SetOpen(false);
        EXPECT_EQ(log.CountContaining("tuning panel"), 0) << "closing what is not there is no news";

        PushKey(*window, SDLK_F1);
        PushKey(*window, SDLK_F1, 1);
        PushKey(*window, SDLK_F5);
        window->PumpEvents();
        EXPECT_EQ(heard, std::vector<int>{5});
        EXPECT_EQ(log.Count(spdlog::level::warn, app::AbsentTuningPanel::kMessage), 1);

        panel.SetOpen(true);
        panel.ShowNotice("Replay saved: /tmp/replay.json");
        PushKey(*window, SDLK_F1);
        window->PumpEvents();
        EXPECT_EQ(log.CountContaining("tuning panel"), 1) << "said once for the whole run";
    }
    PushKey(*window, SDLK_F1);
    window->PumpEvents();
    EXPECT_EQ(heard, (std::vector<int>{5, 1})) << "the stand-in, gone, lets F1 through";
    window->SetFunctionKeyCallback(nullptr);
}

}  // namespace
