#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/battle/MainGameScene.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"

namespace app {

// Watches the running scenes after each tick and writes one line for every match whose result
// screen has opened (the counts are final and a win has been saved by then), such as "match 1: player won 3-1
// (level Easy, lead 2, 150 ml, 50%)".
class MatchReporter {
public:
    MatchReporter(const game::GameLevelDesignParam& rules, const game::GameTemporaryParam& record,
                  std::ostream& out);

    // Call after each tick.
    void Check();

    [[nodiscard]] int finishedMatches() const noexcept { return static_cast<int>(m_Lines.size()); }
    // Every line written so far, without line ends.
    [[nodiscard]] const std::vector<std::string>& lines() const noexcept { return m_Lines; }

    // The line for the match in the record, numbered `number`.
    [[nodiscard]] static std::string Describe(int number, const game::GameLevelDesignParam& rules,
                                              const game::GameTemporaryParam& record);

private:
    const game::GameLevelDesignParam& m_Rules;
    const game::GameTemporaryParam& m_Record;
    std::ostream& m_Out;
    engine::Ref<game::MainGameScene> m_Scene;     // the match being watched
    engine::Ref<game::MainGameScene> m_Reported;  // the last match written
    std::vector<std::string> m_Lines;
};

}  // namespace app
