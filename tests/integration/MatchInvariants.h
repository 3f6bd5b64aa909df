#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/battle/MainGameScene.h"
#include "game/data/GameTemporaryParam.h"

namespace integration_test {

// The rules the match record must keep after every frame, whoever plays:
// - a shown count is never ahead of its side's after-landing count;
// - during a match, no lead, after-landing or shown, goes beyond the needed lead N;
// - IsFinishBattle holds exactly when the shown lead is N with every counted landing shown, only
//   in the scene's closing states (and the frame that leads into them); from then on no count moves.
// A match begins from 0-0 before its countdown ends. Between matches the record keeps the last
// counts while the setting screen may already have changed N, so only the first rule applies.
class MatchInvariants {
public:
    using State = game::MainGameScene::State;

    // What the rules look at, as the record holds it after a frame.
    struct Snapshot {
        int player = 0;
        int enemy = 0;
        int playerAfterLanding = 0;
        int enemyAfterLanding = 0;
        int need = 2;
        bool isFinishBattle = false;

        [[nodiscard]] static Snapshot Of(const game::GameTemporaryParam& record) noexcept;
    };

    // After each frame, with the state of the main game scene, or nullopt while none is loaded.
    // Returns the first broken rule with the record's values, or nullopt when all hold.
    [[nodiscard]] std::optional<std::string> Check(const Snapshot& record, std::optional<State> match);

private:
    [[nodiscard]] std::optional<std::string> CheckMatch(const Snapshot& record, State state);
    [[nodiscard]] static std::string Broken(std::string_view rule, const Snapshot& record,
                                            std::optional<State> match);

    bool m_InMatch = false;
    std::optional<Snapshot> m_Decided;  // the record on the frame the match was decided
    int m_DecidedBattleFrames = 0;      // frames the scene has stayed in Battle since then
};

}  // namespace integration_test
