/*
 * Keeps the score of a match between two sides and derives from the rule book when it ends, how
 * likely the opponent's throw succeeds and how fast a bottle turns. A landing goes first into the
 * after-landing counts, which are silent and steer throwing and the opponent's odds. The shown
 * counts follow later, fire events and decide the finish. The rules are looked up through the
 * choice indices at the moment of the call, so a changed choice takes effect at once. A new match
 * starts with ResetBattleParam, which also draws both bottles.
 */
#include "game/data/GameTemporaryParam.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

namespace game {

void GameTemporaryParam::SetPlayerSuccessCount(int value) {
    if (value == m_PlayerSuccessCount) return;
    // Stored before the events fire, so a subscriber that reads the count or the lead from this
    // record sees the new value.
    m_PlayerSuccessCount = value;
    OnChangePlayerSuccessCountAction.Invoke(value);
    OnChangeSubSuccessCountAction.Invoke(SubSuccessCount());
}

void GameTemporaryParam::SetEnemySuccessCount(int value) {
    if (value == m_EnemySuccessCount) return;
    m_EnemySuccessCount = value;
    OnChangeEnemySuccessCountAction.Invoke(value);
    OnChangeSubSuccessCountAction.Invoke(SubSuccessCount());
}

void GameTemporaryParam::SetPlayerSuccessCountAfterLanding(int value) noexcept {
    // A landing worth 2 must not carry the lead past N: the match ends at exactly N.
    const int need = GetNeedSuccessCount();
    // With N 3 and the enemy at 1, a value of 5 would be a lead of 4, so 1 + 3 = 4 is stored. Just
    // the side being written is limited, against the other side's count at that moment.
    m_PlayerSuccessCountAfterLanding =
        value - m_EnemySuccessCountAfterLanding > need ? m_EnemySuccessCountAfterLanding + need : value;
}

void GameTemporaryParam::SetEnemySuccessCountAfterLanding(int value) noexcept {
    const int need = GetNeedSuccessCount();
    m_EnemySuccessCountAfterLanding =
        value - m_PlayerSuccessCountAfterLanding > need ? m_PlayerSuccessCountAfterLanding + need : value;
}

bool GameTemporaryParam::IsFinishBattle() const noexcept {
    // A landing counted but not yet shown (a wobble still running) may undo a shown lead of N:
    // the match ends only once every counted landing is shown and the lead still stands.
    if (m_PlayerSuccessCount != m_PlayerSuccessCountAfterLanding ||
        m_EnemySuccessCount != m_EnemySuccessCountAfterLanding)
        return false;
    const int need = GetNeedSuccessCount();
    const int sub = SubSuccessCount();
    // The lead is player minus enemy, so an enemy win shows as a negative lead: with N 3, counts
    // of 1 to 4 give -3 and end the match.
    return sub >= need || sub <= -need;
}

bool GameTemporaryParam::IsFinishBattleAfterLanding() const noexcept {
    const int need = GetNeedSuccessCount();
    // The same test without waiting for the shown counts; IsBattle uses it to stop throwing while
    // the last landing is still being presented.
    const int sub = SubSuccessCountAfterLanding();
    return sub >= need || sub <= -need;
}

void GameTemporaryParam::SetPlayerWaterRate(float value) {
    // An exact comparison with no tolerance: the smallest difference fires the callback, an
    // identical value does not.
    if (value == m_PlayerWaterRate) return;
    m_PlayerWaterRate = value;
    OnChangedPlayerWaterRateAction.Invoke(value);
}

void GameTemporaryParam::SetEnemyWaterRate(float value) {
    if (value == m_EnemyWaterRate) return;
    m_EnemyWaterRate = value;
    OnChangedEnemyWaterRateAction.Invoke(value);
}

void GameTemporaryParam::SetPlayerThrowPower(float value) {
    if (value == m_PlayerThrowPower) return;
    m_PlayerThrowPower = value;
    OnChangedPlayerThrowPowerAction.Invoke(value);
}

int GameTemporaryParam::GetNeedSuccessCount() const noexcept {
    // The choice is an offset from the smallest lead on offer: with a minimum of 2, index 0 asks
    // for 2 and index 1 for 3.
    return m_GameLevelDesignParam->NeedWinSuccessMin() + m_NeedWinSuccessCountIdx;
}

const GameLevelDesignParam::EnemyLevelParam& GameTemporaryParam::GetEnemyParam() const {
    // The index is used as it stands. After the rule book shrinks, KeepChoicesInRules has to run
    // before this lookup.
    return m_GameLevelDesignParam->EnemyLevels()[static_cast<std::size_t>(m_EnemyLevelIdx)];
}

const GameLevelDesignParam::BottleParam& GameTemporaryParam::GetBottleParam() const {
    return m_GameLevelDesignParam->BottleParams()[static_cast<std::size_t>(m_BottleTypeIdx)];
}

// The test against N comes first and hides the other cases: with N 3, counts of 3 to 5 give the
// reach rate although the player is behind, while 2 to 5 give the behind rate.
float GameTemporaryParam::GetEnemySuccessRate() const {
    const auto& level = GetEnemyParam();
    const int player = m_PlayerSuccessCountAfterLanding;
    const int enemy = m_EnemySuccessCountAfterLanding;
    // The player's own count against N, not the lead: a player one landing from winning makes
    // the opponent try harder, whoever leads.
    if (player >= GetNeedSuccessCount()) return level.PlayerReachSuccessRate();
    if (player > enemy) return level.PlayerLeadSuccessRate();
    if (player < enemy) return level.PlayerBehindSuccessRate();
    return level.EquilibriumSuccessRate();
}

float GameTemporaryParam::GetBottleRotationSpeed(bool isPlayer) const {
    const float water = isPlayer ? m_PlayerWaterRate : m_EnemyWaterRate;
    const float rotation = m_GameLevelDesignParam->BottleRotation();
    const float effect = m_GameLevelDesignParam->WaterEffect();
    const float rate = GetBottleParam().RotationRate();
    // The effect splits the speed into a fixed part and a part that shrinks as the water rises.
    // With rotation 100, effect 0.5 and rate 1, an empty bottle turns at 100, a half-full one at
    // 75 and a full one at 50.
    return rotation * (1.0f - effect) + (1.0f - water) * rotation * effect * rate;
}

void GameTemporaryParam::SetNextBottle(bool isPlayer) {
    const auto& waters = m_GameLevelDesignParam->WaterParams();
    int index = m_WaterIdx;
    if (waters[static_cast<std::size_t>(index)].IsRandom()) {
        // Holds positions in the rule book's list rather than the volumes themselves, because the
        // side's water index is stored along with the rate.
        std::vector<int> fixed;
        for (std::size_t i = 0; i < waters.size(); ++i) {
            if (!waters[i].IsRandom()) fixed.push_back(static_cast<int>(i));
        }
        if (fixed.empty()) {
            // The asset loader refuses such a rule book; this guards hand-built ones.
            engine::Debug::LogError("SetNextBottle: no fixed water volume to draw from");
            // The side keeps its previous water index and rate.
            return;
        }
        // The list size is passed as the upper bound, so the draw relies on that bound being
        // excluded. m_WaterIdx stays on the random entry, and the next bottle is drawn anew.
        index = fixed[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fixed.size())))];
    }
    const float rate = waters[static_cast<std::size_t>(index)].WaterRate();
    if (isPlayer) {
        // The index goes in before the rate, whose callback may fire at once, so a subscriber
        // finds the two in step.
        m_PlayerWaterIdx = index;
        SetPlayerWaterRate(rate);
    } else {
        m_EnemyWaterIdx = index;
        SetEnemyWaterRate(rate);
    }
}

void GameTemporaryParam::ResetBattleParam() {
    // Lowered first, so IsBattle is already false while the setters below fire their events.
    m_IsStartBattle = false;
    // The two counts change one after the other, so subscribers see a lead in between: from 3 to 1
    // the lead event reports -1 and then 0.
    SetPlayerSuccessCount(0);
    SetEnemySuccessCount(0);
    SetPlayerSuccessCountAfterLanding(0);
    SetEnemySuccessCountAfterLanding(0);
    // Emptying the bottles first makes a nonzero rate drawn below count as a change, so its
    // callback fires even when the last match ended with the same water.
    SetPlayerWaterRate(0.0f);
    SetEnemyWaterRate(0.0f);
    SetPlayerThrowPower(0.0f);
    SetNextBottle(true);
    SetNextBottle(false);
}

void GameTemporaryParam::ResetToFirstChoices() {
    // A throwaway record supplies the defaults, which therefore stay written in one place, at the
    // fields. Copying just the indices leaves this instance's subscribers attached.
    const GameTemporaryParam fresh(*m_GameLevelDesignParam);
    m_EnemyLevelIdx = fresh.m_EnemyLevelIdx;
    m_NeedWinSuccessCountIdx = fresh.m_NeedWinSuccessCountIdx;
    m_BottleTypeIdx = fresh.m_BottleTypeIdx;
    m_WaterIdx = fresh.m_WaterIdx;
    // Comes after the choices are restored, because drawing the bottles reads m_WaterIdx.
    ResetBattleParam();
}

void GameTemporaryParam::KeepChoicesInRules() noexcept {
    const auto keep = [](int& index, std::size_t count) {
        // With 3 entries an index of 4 becomes 2. The inner max keeps the upper bound at 0 for an
        // empty list, as std::clamp needs bounds in order; the index is then 0 with no entry
        // behind it.
        index = std::clamp(index, 0, std::max(static_cast<int>(count) - 1, 0));
    };
    const GameLevelDesignParam& rules = *m_GameLevelDesignParam;
    keep(m_EnemyLevelIdx, rules.EnemyLevels().size());
    // This choice has no list, so its length comes from the range: 2 to 5 makes 4 choices, indices
    // 0 to 3. The max stops a reversed range from turning into a huge unsigned count.
    keep(m_NeedWinSuccessCountIdx,
         static_cast<std::size_t>(std::max(rules.NeedWinSuccessMax() - rules.NeedWinSuccessMin() + 1, 0)));
    keep(m_BottleTypeIdx, rules.BottleParams().size());
    keep(m_WaterIdx, rules.WaterParams().size());
}

}  // namespace game
