#pragma once

#include "engine/core/Action.h"
#include "game/data/GameLevelDesignParam.h"

namespace game {

// The record of the current match: the player's four choices, the success counts of both sides,
// the water in each side's bottle and the player's last throw power, with the rules derived from
// them. It lives for the whole run and is never saved.
//
// Each side has two success counts. The after-landing count changes the instant a landing is
// judged, so throwing can stop at once; the shown count catches up when the landing is presented,
// and only it fires events and ends the match, once both sides have caught up.
class GameTemporaryParam {
public:
    // The rule book must outlive the record; both live for the whole run.
    explicit GameTemporaryParam(const GameLevelDesignParam& gameLevelDesignParam)
        : m_GameLevelDesignParam(&gameLevelDesignParam) {}
    // Subscribers hold on to this very instance.
    GameTemporaryParam(const GameTemporaryParam&) = delete;
    GameTemporaryParam& operator=(const GameTemporaryParam&) = delete;

    // The player's choices; only the game-setting scene writes them.
    [[nodiscard]] int EnemyLevelIdx() const noexcept { return m_EnemyLevelIdx; }
    void SetEnemyLevelIdx(int value) noexcept { m_EnemyLevelIdx = value; }
    [[nodiscard]] int NeedWinSuccessCountIdx() const noexcept { return m_NeedWinSuccessCountIdx; }
    void SetNeedWinSuccessCountIdx(int value) noexcept { m_NeedWinSuccessCountIdx = value; }
    [[nodiscard]] int BottleTypeIdx() const noexcept { return m_BottleTypeIdx; }
    void SetBottleTypeIdx(int value) noexcept { m_BottleTypeIdx = value; }
    [[nodiscard]] int WaterIdx() const noexcept { return m_WaterIdx; }
    void SetWaterIdx(int value) noexcept { m_WaterIdx = value; }

    engine::Action<int> OnChangePlayerSuccessCountAction;
    engine::Action<int> OnChangeEnemySuccessCountAction;
    engine::Action<int> OnChangeSubSuccessCountAction;

    // Shown counts: an unchanged value fires nothing; a change fires the side's event, then the
    // lead event.
    [[nodiscard]] int PlayerSuccessCount() const noexcept { return m_PlayerSuccessCount; }
    void SetPlayerSuccessCount(int value);
    [[nodiscard]] int EnemySuccessCount() const noexcept { return m_EnemySuccessCount; }
    void SetEnemySuccessCount(int value);

    // After-landing counts: a side's lead over the other is clamped to N; no event fires.
    [[nodiscard]] int PlayerSuccessCountAfterLanding() const noexcept {
        return m_PlayerSuccessCountAfterLanding;
    }
    void SetPlayerSuccessCountAfterLanding(int value) noexcept;
    [[nodiscard]] int EnemySuccessCountAfterLanding() const noexcept {
        return m_EnemySuccessCountAfterLanding;
    }
    void SetEnemySuccessCountAfterLanding(int value) noexcept;

    [[nodiscard]] int SubSuccessCount() const noexcept { return m_PlayerSuccessCount - m_EnemySuccessCount; }
    [[nodiscard]] int SubSuccessCountAfterLanding() const noexcept {
        return m_PlayerSuccessCountAfterLanding - m_EnemySuccessCountAfterLanding;
    }

    [[nodiscard]] bool IsStartBattle() const noexcept { return m_IsStartBattle; }
    void SetIsStartBattle(bool value) noexcept { m_IsStartBattle = value; }
    // Throwing goes on while this holds: from the end of the countdown until an after-landing
    // lead reaches N.
    [[nodiscard]] bool IsBattle() const noexcept { return m_IsStartBattle && !IsFinishBattleAfterLanding(); }
    [[nodiscard]] bool IsFinishBattle() const noexcept;
    [[nodiscard]] bool IsFinishBattleAfterLanding() const noexcept;
    [[nodiscard]] bool IsWin() const noexcept { return m_PlayerSuccessCount > m_EnemySuccessCount; }

    engine::Action<float> OnChangedPlayerWaterRateAction;
    engine::Action<float> OnChangedEnemyWaterRateAction;

    [[nodiscard]] int PlayerWaterIdx() const noexcept { return m_PlayerWaterIdx; }
    [[nodiscard]] int EnemyWaterIdx() const noexcept { return m_EnemyWaterIdx; }

    // Water rates and throw power fire their callback only when the value really changes.
    [[nodiscard]] float PlayerWaterRate() const noexcept { return m_PlayerWaterRate; }
    void SetPlayerWaterRate(float value);
    [[nodiscard]] float EnemyWaterRate() const noexcept { return m_EnemyWaterRate; }
    void SetEnemyWaterRate(float value);

    engine::Action<float> OnChangedPlayerThrowPowerAction;

    [[nodiscard]] float PlayerThrowPower() const noexcept { return m_PlayerThrowPower; }
    void SetPlayerThrowPower(float value);

    // N, the required lead, always computed afresh from the rule book.
    [[nodiscard]] int GetNeedSuccessCount() const noexcept;
    [[nodiscard]] const GameLevelDesignParam::EnemyLevelParam& GetEnemyParam() const;
    [[nodiscard]] const GameLevelDesignParam::BottleParam& GetBottleParam() const;
    // The opponent's chance that its next throw stands, from the after-landing counts.
    [[nodiscard]] float GetEnemySuccessRate() const;
    // Degrees per second; fuller bottles spin slower.
    [[nodiscard]] float GetBottleRotationSpeed(bool isPlayer) const;
    // Draws the water of the side's next bottle: the chosen volume, or for "Random" a fixed volume
    // picked uniformly.
    void SetNextBottle(bool isPlayer);
    // Clears the counts and the bottles for a new match; the four choices stay.
    void ResetBattleParam();
    // The four choices back to those of a new record, and the match cleared: the record outlives
    // a Runtime, and a run starts from the choices the app has when it is launched.
    void ResetToFirstChoices();
    // Brings each choice within the rule book's lists again, after the rule book has changed
    // (a shorter list moves its choice to the last entry).
    void KeepChoicesInRules() noexcept;

private:
    const GameLevelDesignParam* m_GameLevelDesignParam;

    int m_EnemyLevelIdx = 0;
    int m_NeedWinSuccessCountIdx = 0;
    int m_BottleTypeIdx = 0;
    int m_WaterIdx = 4;

    int m_PlayerSuccessCount = 0;
    int m_PlayerSuccessCountAfterLanding = 0;
    int m_EnemySuccessCount = 0;
    int m_EnemySuccessCountAfterLanding = 0;
    bool m_IsStartBattle = false;

    int m_PlayerWaterIdx = 4;
    int m_EnemyWaterIdx = 4;
    float m_PlayerWaterRate = 0.0f;
    float m_EnemyWaterRate = 0.0f;
    float m_PlayerThrowPower = 0.0f;
};

}  // namespace game
