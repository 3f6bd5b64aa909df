#include "app/MatchReporter.h"

#include <cstddef>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace app {

namespace {

template <class T, class Name>
std::string NameAt(const std::vector<T>& list, int index, Name name) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return fmt::format("#{}", index);
    return name(list[static_cast<std::size_t>(index)]);
}

}  // namespace

MatchReporter::MatchReporter(const game::GameLevelDesignParam& rules, const game::GameTemporaryParam& record,
                             std::ostream& out)
    : m_Rules(rules), m_Record(record), m_Out(out) {}

void MatchReporter::Check() {
    // Looked up again only when the watched scene has gone, so a match costs one search a tick
    // at most while none runs.
    if (!m_Scene) m_Scene = engine::FindObjectOfType<game::MainGameScene>();
    game::MainGameScene* scene = m_Scene.Get();
    if (scene == nullptr || scene == m_Reported.Get()) return;
    // The state turns to Result a frame before its entry counts the win and opens the screen.
    const game::UIResult* screen = scene->m_ResultUI.Get();
    if (scene->CurrState() != game::MainGameScene::State::Result || screen == nullptr || screen->IsEnd())
        return;
    m_Reported = scene;
    m_Lines.push_back(Describe(finishedMatches() + 1, m_Rules, m_Record));
    m_Out << m_Lines.back() << '\n' << std::flush;
}

std::string MatchReporter::Describe(int number, const game::GameLevelDesignParam& rules,
                                    const game::GameTemporaryParam& record) {
    const int player = record.PlayerSuccessCount();
    const int enemy = record.EnemySuccessCount();
    const std::string level =
        NameAt(rules.EnemyLevels(), record.EnemyLevelIdx(), [](const auto& l) { return l.LevelName(); });
    const std::string bottle =
        NameAt(rules.BottleParams(), record.BottleTypeIdx(), [](const auto& b) { return b.BottleName(); });
    const std::string water =
        NameAt(rules.WaterParams(), record.WaterIdx(), [](const auto& w) { return w.WaterName(); });
    return fmt::format("match {}: player {} {}-{} (level {}, lead {}, {}, {})", number,
                       player > enemy ? "won" : "lost", player, enemy, level, record.GetNeedSuccessCount(),
                       bottle, water);
}

}  // namespace app
