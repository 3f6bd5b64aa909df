/*
 * Follows a match as it is played and turns it into a stored result and a printed line. Check
 * polls the scene every tick for throws and battle time, while landings arrive through the
 * handlers Watch puts on the bottles; both add to m_Current. Once the result screen is open, Check
 * fills in the choices and scores, stores the result and lets go of the bottles. It then remembers
 * the scene as reported, so that it is not counted twice.
 */
#include "app/MatchReporter.h"

#include <cstddef>
#include <ostream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "game/battle/CharaController.h"

namespace app {

MatchReporter::MatchReporter(const game::GameLevelDesignParam& rules, const game::GameTemporaryParam& record,
                             std::ostream& out)
    : m_Rules(rules), m_Record(record), m_Out(out) {}

// The handlers point at this object, so a bottle that outlives it must not keep them.
MatchReporter::~MatchReporter() {
    Unwatch();
}

// Built anew for both Add and Remove, so removal relies on equal bindings comparing equal.
MatchReporter::LandingHandler MatchReporter::HandlerFor(MatchResult::Side side) noexcept {
    return side == MatchResult::Player ? LandingHandler::Bind<&MatchReporter::OnPlayerLanding>(this)
                                       : LandingHandler::Bind<&MatchReporter::OnOpponentLanding>(this);
}

void MatchReporter::Watch(game::MainGameScene& scene) {
    Unwatch();
    m_Current = MatchResult{};
    m_WasInHand = {};
    for (const engine::Ref<game::CharaController>& chara : scene.m_CharaController) {
        if (!chara || !chara->m_BottleController) continue;
        const MatchResult::Side side = chara->IsPlayer() ? MatchResult::Player : MatchResult::Opponent;
        m_Bottles[side] = chara->m_BottleController;
        m_Bottles[side]->OnLandingAction.Add(HandlerFor(side));
    }
}

void MatchReporter::Unwatch() {
    for (std::size_t side = 0; side < m_Bottles.size(); ++side) {
        // A bottle already destroyed with its scene gives null here and needs no removal.
        if (game::BottleController* bottle = m_Bottles[side].Get())
            bottle->OnLandingAction.Remove(HandlerFor(static_cast<MatchResult::Side>(side)));
        m_Bottles[side] = nullptr;
    }
}

void MatchReporter::CountLanding(MatchResult::Side side, game::BottleController::LandingType type) {
    using Type = game::BottleController::LandingType;
    if (type == Type::Landing) ++m_Current.landings[side][MatchResult::Upright];
    if (type == Type::ReversLanding) ++m_Current.landings[side][MatchResult::Cap];
    if (type == Type::Drop) ++m_Current.landings[side][MatchResult::Fallen];
}

void MatchReporter::Check() {
    // Looked up again only when the watched scene has gone, so a match costs one search a tick
    // at most while none runs.
    if (!m_Scene) m_Scene = engine::FindObjectOfType<game::MainGameScene>();
    game::MainGameScene* scene = m_Scene.Get();
    if (scene == nullptr || scene == m_Reported.Get()) return;
    // Tried again each tick until a bottle turns up. Every try clears m_Current, so nothing
    // counted before then stays.
    if (m_Bottles[MatchResult::Player].Get() == nullptr && m_Bottles[MatchResult::Opponent].Get() == nullptr)
        Watch(*scene);
    // A bottle that was in the hand last tick and is neither there nor resting now was thrown.
    for (std::size_t side = 0; side < m_Bottles.size(); ++side) {
        const game::BottleController* bottle = m_Bottles[side].Get();
        if (bottle == nullptr) continue;
        const bool inHand = bottle->IsPickup();
        // In hand at tick 10 and flying at tick 11 adds one; at tick 12 the flag is already false.
        // A bottle that goes from the hand to idle adds none.
        if (m_WasInHand[side] && !inHand && !bottle->IsIdle()) ++m_Current.throws[side];
        m_WasInHand[side] = inHand;
    }
    if (m_Record.IsStartBattle()) ++m_Current.battleTicks;
    // The state turns to Result a frame before its entry counts the win and opens the screen.
    const game::UIResult* screen = scene->m_ResultUI.Get();
    if (scene->CurrState() != game::MainGameScene::State::Result || screen == nullptr || screen->IsEnd())
        return;
    m_Reported = scene;
    Unwatch();
    m_Current.choices = {m_Record.EnemyLevelIdx(), m_Record.NeedWinSuccessCountIdx(),
                         m_Record.BottleTypeIdx(), m_Record.WaterIdx()};
    // Kept outside m_Current because the picks are made on the setting screen, before Watch clears
    // it.
    m_Current.pickedAtRandom = m_PickedAtRandom;
    m_Current.scores = {m_Record.PlayerSuccessCount(), m_Record.EnemySuccessCount()};
    // At 60 ticks a second, 1,800 battle ticks give 30 seconds.
    m_Current.seconds = m_Current.battleTicks * static_cast<double>(engine::Application::tickInterval());
    m_Results.push_back(m_Current);
    m_Lines.push_back(m_Current.Describe(finishedMatches(), m_Rules));
    // Flushed so that the line shows while later matches are still being played.
    m_Out << m_Lines.back() << '\n' << std::flush;
}

}  // namespace app
