/*
 * Drives the game without a person at the controls: the constructor resets shared state, Open
 * loads a scene, and each Step moves the bot and the runtime on by one tick. Questions about the
 * match go through Match, which keeps the object it finds, so they give false or null when there
 * is none.
 */
#include "HeadlessGame.h"

#include <filesystem>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/battle/CharaController.h"
#include "game/data/GameTemporaryParam.h"
#include "game/framework/Startup.h"

namespace bench_game {

HeadlessGame::HeadlessGame() {
    engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "flipduel_bench");
    // A fixed seed starts each new game from the same random sequence, which keeps runs
    // comparable.
    engine::Random::InitState(1);
    engine::Input::Reset();
    content::RegisterContent();
    content::ParameterAssets& assets = content::ParameterAssets::Load();
    // The match record outlives a Runtime; each run starts from the app's first choices.
    assets.gameTemporaryParam().ResetToFirstChoices();
    game::StartupAccess::Initialize();
}

void HeadlessGame::Open(const char* scene) {
    runtime.sceneManager().LoadScene(scene);
    runtime.FlushEndOfFrame();
}

void HeadlessGame::Step() {
    // The bot acts first, so what it does is in place when this tick runs.
    bot.Update();
    runtime.Tick(engine::Application::tickInterval());
    ++ticks;
}

const std::string& HeadlessGame::ActiveScene() {
    return runtime.sceneManager().GetActiveScene().name();
}

game::MainGameScene* HeadlessGame::Match() {
    if (!m_Match && ActiveScene() == "MainGame") m_Match = engine::FindObjectOfType<game::MainGameScene>();
    return m_Match.Get();
}

bool HeadlessGame::InState(MainState state) {
    const game::MainGameScene* match = Match();
    return match != nullptr && match->CurrState() == state;
}

const game::BottleController* HeadlessGame::PlayerBottle() {
    const game::MainGameScene* match = Match();
    // The first character in the list is taken as the player's; an empty list or unset entry gives
    // null.
    if (match == nullptr || match->m_CharaController.empty() || !match->m_CharaController.front())
        return nullptr;
    return match->m_CharaController.front()->m_BottleController.Get();
}

bool HeadlessGame::IsPlayerBottleThrown() {
    if (!InState(MainState::Battle)) return false;
    const game::BottleController* bottle = PlayerBottle();
    return bottle != nullptr && !bottle->IsIdle() && !bottle->IsPickup();
}

void HeadlessGame::WatchLandings() {
    game::MainGameScene* match = Match();
    // A second call in the same match must add no handlers, or one landing would raise the count
    // by 2.
    if (match == nullptr || m_Watched.Get() == match) return;
    m_Watched = match;
    for (const engine::Ref<game::CharaController>& chara : match->m_CharaController) {
        game::BottleController* bottle = chara ? chara->m_BottleController.Get() : nullptr;
        if (bottle != nullptr)
            bottle->OnLandingAction.Add(LandingHandler::Bind<&HeadlessGame::OnLanding>(this));
    }
}

}  // namespace bench_game
