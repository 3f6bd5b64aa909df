#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/AutoplayBot.h"
#include "app/TuningPanel.h"
#include "content/AssetJsonWriter.h"
#include "content/MainGameScene.h"
#include "content/ParameterTuning.h"
#include "engine/core/ReadAsset.h"
#include "engine/platform/SdlWindowBackend.h"
#include "engine/platform/gl/GlRenderer.h"
#include "game/battle/UIPowerGauge.h"
#include "integration/GameWorld.h"
#include "support/AssetFolderCopy.h"

namespace {

using Id = content::ParameterTuning::Id;
using LandingType = game::BottleController::LandingType;
namespace shipped = testing_support::shipped;

// The one window of the program, opened before the first game, whose renderer needs its GL
// context; null without a display. One window for all: X tells a second window of the process
// where the pointer is only once it has left and come back.
engine::SdlWindowBackend* Window() {
    static const std::unique_ptr<engine::SdlWindowBackend> window = []() -> std::unique_ptr<engine::SdlWindowBackend> {
        try {
            return std::make_unique<engine::SdlWindowBackend>(
                engine::SdlWindowBackend::Options{.width = 540, .height = 960});
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }();
    return window.get();
}

// A match in a real window with the tuning panel open over it, driven through SDL's own event
// queue: the pointer is warped to a widget (a real X pointer move) and the clicks, keys and
// typed text are pushed as SDL events, as a person's would arrive.
class TuningPanelTest : public ::testing::Test {
protected:
    TuningPanelTest() : window(Window()) {
        if (window == nullptr) return;
        SDL_SetWindowSize(window->sdlWindow(), 540, 960);
        game.emplace();
        renderer = &game->world.runtime().AddSubsystem<engine::GlRenderer>();
        copy.emplace("flipduel-panel", game->assets);
        tuning = &game->world.runtime().AddSubsystem<content::ParameterTuning>(game->assets, copy->folder());
        panel = &game->world.runtime().AddSubsystem<app::TuningPanel>(*window, *renderer, *tuning);
        panel->SetOpen(true);
        game->record.SetBottleTypeIdx(0);
        game->record.SetWaterIdx(0);
        game->record.ResetBattleParam();
        game->Open(content::kMainGameSceneName);
        Frames(2);
    }

    void SetUp() override {
        if (window == nullptr) GTEST_SKIP() << "no window opens on this machine";
    }

    void Frames(int count, app::AutoplayBot* bot = nullptr) {
        for (int i = 0; i < count; ++i) {
            window->PumpEvents();
            if (bot != nullptr) {
                bot->Update();
            } else {
                window->FeedInput();
            }
            game->world.runtime().Tick(1.0f / 60.0f);
            window->SwapBuffers();
        }
    }

    void Push(SDL_Event event) {
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void Click(const std::optional<engine::Vector2>& at) {
        ASSERT_TRUE(at.has_value()) << "the widget was not drawn";
        const int x = static_cast<int>(at->x);
        const int y = static_cast<int>(at->y);
        SDL_WarpMouseInWindow(window->sdlWindow(), x, y);
        // The X server reports the move in its own time; the click waits until SDL has it.
        const auto arrived = [&] {
            int atX = -1;
            int atY = -1;
            SDL_GetMouseState(&atX, &atY);
            // ImGui reads the pointer of the window that has the mouse or the keyboard.
            const bool focused = SDL_GetMouseFocus() == window->sdlWindow() || SDL_GetKeyboardFocus() == window->sdlWindow();
            return focused && atX == x && atY == y;
        };
        for (int i = 1; i < 600 && !arrived(); ++i) {
            // X can miss telling a new window the pointer came in: nudge it, and give it the keyboard.
            if (i % 30 == 0) {
                SDL_SetWindowInputFocus(window->sdlWindow());
                SDL_WarpMouseInWindow(window->sdlWindow(), x + 1, y + 1);
                Frames(1);
                SDL_WarpMouseInWindow(window->sdlWindow(), x, y);
            }
            Frames(1);
            SDL_Delay(1);
        }
        int atX = -1;
        int atY = -1;
        SDL_GetMouseState(&atX, &atY);
        ASSERT_TRUE(arrived()) << "the pointer never reached " << x << ", " << y << " (at " << atX << ", " << atY
                               << (SDL_GetMouseFocus() == window->sdlWindow() ? ", in the window)" : ", outside)");
        Frames(1);
        SDL_Event event{};
        event.button.windowID = SDL_GetWindowID(window->sdlWindow());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        event.button.clicks = 1;
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.state = SDL_PRESSED;
        Push(event);
        Frames(1);
        event.type = SDL_MOUSEBUTTONUP;
        event.button.state = SDL_RELEASED;
        Push(event);
        Frames(2);
    }

    void Key(SDL_Scancode key) {
        SDL_Event event{};
        event.key.windowID = SDL_GetWindowID(window->sdlWindow());
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        Push(event);
        Frames(1);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        Push(event);
        Frames(1);
    }

    void Type(std::string_view text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(window->sdlWindow());
        for (std::size_t at = 0; at < text.size(); at += SDL_TEXTINPUTEVENT_TEXT_SIZE - 1) {
            const std::string_view chunk = text.substr(at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
            std::memset(event.text.text, 0, sizeof event.text.text);
            std::memcpy(event.text.text, chunk.data(), chunk.size());
            Push(event);
            Frames(1);
        }
    }

    // Narrows the panel to one field with the filter box, tabs into that field's slider and
    // types the value, as a designer does.
    void EnterValue(std::string_view fieldPath, std::string_view value) {
        Click(panel->filterBoxCentre());
        Key(SDL_SCANCODE_END);
        for (int i = 0; i < 64; ++i) Key(SDL_SCANCODE_BACKSPACE);
        Type(fieldPath);
        Key(SDL_SCANCODE_TAB);
        Type(value);
        Key(SDL_SCANCODE_RETURN);
        Frames(2);
    }

    [[nodiscard]] float LiveCentre() const {
        return game->assets.powerGaugeParam().SuccessDatas()[0].Waters()[0].SuccessRate();
    }

    void Screenshot(const char* name) {
        if (const char* folder = std::getenv("FLIPDUEL_PANEL_SCREENSHOTS")) {
            EXPECT_TRUE(renderer->SaveScreenshot(std::string(folder) + "/" + name));
        }
    }

    engine::SdlWindowBackend* window;
    std::optional<integration_test::GameWorld> game;
    std::optional<testing_support::AssetFolderCopy> copy;
    engine::GlRenderer* renderer = nullptr;  // the game's; it goes with the game, before the window
    content::ParameterTuning* tuning = nullptr;
    app::TuningPanel* panel = nullptr;
};

constexpr const char* kCentrePath = "m_SuccessDatas[0].m_WaterDatas[0].m_SuccessRate";

TEST_F(TuningPanelTest, ACentreTypedIntoThePanelMovesTheNextThrowsWindowSavesAndReadsBack) {
    ASSERT_FLOAT_EQ(LiveCentre(), 0.55f);
    EnterValue(kCentrePath, "0.9");
    EXPECT_FLOAT_EQ(LiveCentre(), 0.9f) << "applied at the start of a tick after the edit";
    EXPECT_EQ(tuning->asset(Id::Gauge).message, "");
    Screenshot("panel-portrait-edit.png");

    // The perfect bot lifts inside the clean upright window it sees: that window now stands at 0.9.
    app::AutoplayBot bot(app::AutoplayBot::Strategy::Perfect);
    game::UIPowerGauge& gauge = *game->Scene()->m_PowerGauge;
    std::optional<LandingType> verdict;
    float cursor = 0.0f;
    const auto listener =
        decltype(gauge.OnResultAction)::Handler::From([&](const game::UIPowerGauge::Result& r) {
            verdict = r.landingType;
            cursor = gauge.m_CursorTransform->anchoredPosition().y / gauge.m_GaugeTransform->rect().height;
        });
    gauge.OnResultAction.Add(listener);
    for (int i = 0; i < 1200 && !verdict; ++i) Frames(1, &bot);
    gauge.OnResultAction.Remove(listener);
    ASSERT_TRUE(verdict.has_value()) << "the player's aim was judged";
    EXPECT_EQ(*verdict, LandingType::Landing);
    EXPECT_NEAR(cursor, 0.9f, 0.02f) << "judged against the new window, not the shipped one at 0.55";

    Click(panel->saveButtonCentre(Id::Gauge));
    const content::ParameterAssets reloaded(copy->folder());
    const auto& saved = reloaded.powerGaugeParam().SuccessDatas();
    const auto& live = game->assets.powerGaugeParam().SuccessDatas();
    ASSERT_EQ(saved.size(), live.size());
    for (std::size_t b = 0; b < saved.size(); ++b) {
        ASSERT_EQ(saved[b].Waters().size(), live[b].Waters().size());
        for (std::size_t w = 0; w < saved[b].Waters().size(); ++w) {
            EXPECT_EQ(saved[b].Waters()[w].SuccessRate(), live[b].Waters()[w].SuccessRate()) << b << "/" << w;
            EXPECT_EQ(saved[b].Waters()[w].ReversSuccessRate(), live[b].Waters()[w].ReversSuccessRate());
            EXPECT_EQ(saved[b].Waters()[w].CursorMoveDuration(), live[b].Waters()[w].CursorMoveDuration());
        }
    }
    EXPECT_FLOAT_EQ(saved[0].Waters()[0].SuccessRate(), 0.9f);
    EXPECT_EQ(tuning->asset(Id::Gauge).savedText, testing_support::ReadFile(*copy / shipped::kGauge));
}

TEST_F(TuningPanelTest, AnOutOfRangeValueIsRefusedWithTheLoadersMessageAndNotApplied) {
    nlohmann::ordered_json document = tuning->asset(Id::Gauge).document;
    document["m_SuccessDatas"][0]["m_WaterDatas"][0]["m_SuccessRate"] = 1.5;
    std::string loaderMessage;
    try {
        static_cast<void>(engine::ReadAsset<game::PowerGaugeParam>(content::AssetJsonWriter::Write(document),
                                                                   (*copy / shipped::kGauge).string(),
                                                                   game->assets.gameLevelDesignParam()));
    } catch (const engine::AssetError& e) {
        loaderMessage = e.what();
    }
    ASSERT_NE(loaderMessage.find(kCentrePath), std::string::npos) << loaderMessage;

    EnterValue(kCentrePath, "1.5");
    EXPECT_EQ(tuning->asset(Id::Gauge).message, loaderMessage);
    Frames(3);
    EXPECT_FLOAT_EQ(LiveCentre(), 0.55f) << "the values in use stay";
    Screenshot("panel-portrait-refused.png");

    // The same panel in a landscape window, freshly laid out.
    SDL_SetWindowSize(window->sdlWindow(), 960, 540);
    panel->SetOpen(false);
    Frames(3);
    panel->SetOpen(true);
    Frames(3);
    Screenshot("panel-landscape-refused.png");
}

}  // namespace
