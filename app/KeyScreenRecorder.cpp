#include "app/KeyScreenRecorder.h"

#include <array>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BottleController.h"
#include "game/input/ButtonController.h"

namespace app {

namespace {

using MainState = game::MainGameScene::State;
using BottleState = game::BottleController::State;

// Each moment, in the order a match shows them, and how many ticks its situation must have held
// before the picture is taken: long enough for the screen to settle into what it shows then.
struct Moment {
    const char* name;
    int heldTicks;
};
constexpr std::array<Moment, 7> kMoments{{
    {"setting", 2},     // faded in and taking input
    {"countdown", 75},  // the second picture, half grown
    {"aiming", 8},      // the cursor on its way up the gauge
    {"flight", 14},     // the player's bottle well away from the hand
    {"landing", 10},    // on the table, its landing being shown
    {"finish", 40},     // the caption across the strip
    {"result", 1},      // the next button up over the picture (the bot takes it soon)
}};

nlohmann::json RectJson(const engine::Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

void AddRects(const engine::Transform& transform, const std::string& parentPath, nlohmann::json& out) {
    const engine::GameObject& object = transform.gameObject();
    if (!object.activeInHierarchy()) return;
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    if (const auto* rect = engine::ComponentCast<const engine::RectTransform>(&transform)) {
        float alpha = -1.0f;
        if (const auto* graphic = object.GetComponent<engine::Graphic>())
            alpha = graphic->enabled() ? graphic->EffectiveAlpha() : 0.0f;
        out.push_back({{"path", path},
                       {"rect", RectJson(rect->GetScreenRect())},
                       {"button", object.GetComponent<game::ButtonController>() != nullptr},
                       {"alpha", alpha}});
    }
    for (const engine::Transform* child : transform.children()) AddRects(*child, path, out);
}

}  // namespace

KeyScreenRecorder::KeyScreenRecorder(std::filesystem::path folder) : m_Folder(std::move(folder)) {}

bool KeyScreenRecorder::Holds(int moment) {
    if (moment == 0) {
        const game::GameSettingScene* setting = m_SettingScene.Find();
        return setting != nullptr && setting->CurrState() == game::GameSettingScene::State::Setting;
    }
    const game::MainGameScene* scene = m_MainScene.Find();
    if (scene == nullptr) return false;
    const MainState state = scene->CurrState();
    const game::CharaController* player =
        scene->m_CharaController.empty() ? nullptr : scene->m_CharaController.front().Get();
    const game::BottleController* bottle = player != nullptr ? player->m_BottleController.Get() : nullptr;
    switch (moment) {
        case 1:
            return state == MainState::Countdown;
        case 2: {
            const game::UIPowerGauge* gauge = scene->m_PowerGauge.Get();
            return state == MainState::Battle && gauge != nullptr &&
                   gauge->CurrState() == game::UIPowerGauge::State::TouchDown;
        }
        case 3:
            return state == MainState::Battle && bottle != nullptr &&
                   bottle->CurrState() == BottleState::Throw;
        case 4: {
            // Down on the table: the bottle has left its flight, the thrower not yet its reaction.
            using CharaState = game::CharaController::State;
            const CharaState chara = player != nullptr ? player->CurrState() : CharaState::None;
            return bottle != nullptr && bottle->CurrState() != BottleState::Throw &&
                   (chara == CharaState::LandingWait || chara == CharaState::LandingSuccess ||
                    chara == CharaState::LandingFailure);
        }
        case 5:
            return state == MainState::Finish;
        case 6: {
            const game::UIResult* result = scene->m_ResultUI.Get();
            const game::ButtonController* next = result != nullptr ? result->m_NextButton.Get() : nullptr;
            return state == MainState::Result && next != nullptr && next->gameObject().activeInHierarchy();
        }
        default:
            return false;
    }
}

std::optional<std::string> KeyScreenRecorder::Check() {
    if (IsDone()) return std::nullopt;
    // Each moment on its own: a bot that never lingers at one still gets the others, the result last.
    for (int i = 0; i < kMomentCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (m_Captured[index]) continue;
        if (!Holds(i)) {
            m_HeldTicks[index] = 0;
            continue;
        }
        const Moment& moment = kMoments[index];
        if (++m_HeldTicks[index] < moment.heldTicks) continue;
        m_Captured[index] = true;
        std::string name = moment.name;
        if (name == "result") {
            m_IsDone = true;
            const game::MainGameScene* scene = m_MainScene.Find();
            const bool won = scene != nullptr && scene->m_GameTemporaryParam != nullptr &&
                             scene->m_GameTemporaryParam->IsWin();
            name += won ? "-won" : "-lost";
        }
        return name;
    }
    return std::nullopt;
}

std::filesystem::path KeyScreenRecorder::PicturePath(const std::string& moment) const {
    return m_Folder / (moment + ".png");
}

bool KeyScreenRecorder::WriteRects(const std::string& moment) const {
    nlohmann::json rects = nlohmann::json::array();
    std::vector<engine::Canvas*> canvases;
    engine::Canvas::GetRootCanvasesTopFirst(canvases);
    for (const engine::Canvas* canvas : canvases) AddRects(canvas->transform(), "", rects);
    const nlohmann::json document{
        {"moment", moment},
        {"screen", {engine::Screen::width(), engine::Screen::height()}},
        {"safeArea", RectJson(engine::Screen::safeArea())},
        {"rects", std::move(rects)},
    };
    std::ofstream file(m_Folder / (moment + ".json"));
    file << document.dump(1) << "\n";
    return static_cast<bool>(file);
}

}  // namespace app
