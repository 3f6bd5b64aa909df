#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Sprite.h"
#include "game/framework/AssetNames.h"

namespace game {

// The designer's rule book: opponent levels, the range of the required lead, bottle types, water
// volumes with the powers that produce each landing, and the constants of the gauge, the spin and
// the landing judgement. Nothing writes it at run time; only the asset loader fills it.
class GameLevelDesignParam {
public:
    class EnemyLevelParam {
    public:
        EnemyLevelParam() = default;
        EnemyLevelParam(std::string levelName, engine::ObjectTemplate model, float pickupDuration,
                        float throwDuration, float equilibriumSuccessRate, float playerLeadSuccessRate,
                        float playerBehindSuccessRate, float playerReachSuccessRate);

        [[nodiscard]] const std::string& LevelName() const noexcept { return m_levelName; }
        [[nodiscard]] const engine::ObjectTemplate& Model() const noexcept { return m_Model; }
        [[nodiscard]] float PickupDuration() const noexcept { return m_PickupDuration; }
        [[nodiscard]] float ThrowDuration() const noexcept { return m_ThrowDuration; }
        [[nodiscard]] float EquilibriumSuccessRate() const noexcept { return m_EquilibriumSuccessRate; }
        [[nodiscard]] float PlayerLeadSuccessRate() const noexcept { return m_PlayerLeadSuccessRate; }
        [[nodiscard]] float PlayerBehindSuccessRate() const noexcept { return m_PlayerBehindSuccessRate; }
        [[nodiscard]] float PlayerReachSuccessRate() const noexcept { return m_PlayerReachSuccessRate; }

        // One level from its JSON object; its model is looked up in `names`.
        [[nodiscard]] static EnemyLevelParam Read(engine::AssetReader& reader, const AssetNames& names);

    private:
        std::string m_levelName;
        engine::ObjectTemplate m_Model;
        float m_PickupDuration = 1.0f;
        float m_ThrowDuration = 1.0f;
        float m_EquilibriumSuccessRate = 0.5f;
        float m_PlayerLeadSuccessRate = 0.5f;
        float m_PlayerBehindSuccessRate = 0.5f;
        float m_PlayerReachSuccessRate = 0.5f;
    };

    class BottleParam {
    public:
        BottleParam() = default;
        BottleParam(std::string bottleName, engine::ObjectTemplate model, float rotationRate,
                    engine::Sprite bottleSprite, engine::Sprite waterSprite);

        [[nodiscard]] const std::string& BottleName() const noexcept { return m_BottleName; }
        [[nodiscard]] const engine::ObjectTemplate& Model() const noexcept { return m_Model; }
        [[nodiscard]] float RotationRate() const noexcept { return m_RotationRate; }
        [[nodiscard]] const engine::Sprite& BottleSprite() const noexcept { return m_BottleSprite; }
        [[nodiscard]] const engine::Sprite& WaterSprite() const noexcept { return m_WaterSprite; }

        // One bottle type from its JSON object; its model and sprites are looked up in `names`.
        [[nodiscard]] static BottleParam Read(engine::AssetReader& reader, const AssetNames& names);

    private:
        std::string m_BottleName;
        engine::ObjectTemplate m_Model;
        float m_RotationRate = 1.0f;
        engine::Sprite m_BottleSprite;
        engine::Sprite m_WaterSprite;
    };

    class WaterVolumeParam {
    public:
        // The throw powers that produce each landing for one water volume and one bottle type.
        class NeedPower {
        public:
            NeedPower() = default;

            [[nodiscard]] const std::vector<float>& SuccessPowers() const noexcept { return m_SuccessPowers; }
            [[nodiscard]] const std::vector<float>& ReversSuccessPowers() const noexcept {
                return m_ReversSuccessPowers;
            }
            [[nodiscard]] const std::vector<float>& WarningPowers() const noexcept { return m_WarningPowers; }
            [[nodiscard]] const std::vector<float>& ReversWarningPowers() const noexcept {
                return m_ReversWarningPowers;
            }
            [[nodiscard]] const std::vector<float>& FailurePowers() const noexcept { return m_FailurePowers; }

            // One table from its JSON object.
            [[nodiscard]] static NeedPower Read(engine::AssetReader& reader);

        private:
            std::vector<float> m_SuccessPowers{1.0f};
            std::vector<float> m_ReversSuccessPowers{1.0f};
            std::vector<float> m_WarningPowers{1.0f};
            std::vector<float> m_ReversWarningPowers{1.0f};
            std::vector<float> m_FailurePowers{1.0f};
        };

        WaterVolumeParam() = default;
        WaterVolumeParam(std::string waterName, bool isRandom, float waterRate);

        [[nodiscard]] const std::string& WaterName() const noexcept { return m_WaterName; }
        [[nodiscard]] bool IsRandom() const noexcept { return m_IsRandom; }
        [[nodiscard]] float WaterRate() const noexcept { return m_WaterRate; }
        [[nodiscard]] const std::vector<NeedPower>& NeedPowers() const noexcept { return m_NeedPowers; }
        // Unchecked: every volume carries one entry per bottle type.
        [[nodiscard]] const NeedPower& GetNeedPower(int bottleTypeIndex) const {
            return m_NeedPowers[static_cast<std::size_t>(bottleTypeIndex)];
        }

        // One volume from its JSON object.
        [[nodiscard]] static WaterVolumeParam Read(engine::AssetReader& reader);

    private:
        std::string m_WaterName;
        bool m_IsRandom = false;  // stands for a fixed volume drawn afresh for every bottle
        float m_WaterRate = 0.1f;
        std::vector<NeedPower> m_NeedPowers;
    };

    GameLevelDesignParam();

    [[nodiscard]] const std::vector<EnemyLevelParam>& EnemyLevels() const noexcept {
        return m_EnemyLevelParams;
    }
    [[nodiscard]] int NeedWinSuccessMin() const noexcept { return m_NeedWinRoundMin; }
    [[nodiscard]] int NeedWinSuccessMax() const noexcept { return m_NeedWinRoundMax; }
    [[nodiscard]] const std::vector<BottleParam>& BottleParams() const noexcept { return m_BottleParams; }
    [[nodiscard]] const std::vector<WaterVolumeParam>& WaterParams() const noexcept { return m_WaterParams; }
    [[nodiscard]] float ThrowMinPower() const noexcept { return m_ThrowMinPower; }
    [[nodiscard]] float ThrowMaxPower() const noexcept { return m_ThrowMaxPower; }
    [[nodiscard]] float BottleRotation() const noexcept { return m_BottleRotation; }
    [[nodiscard]] float SuccessLandingAngle() const noexcept { return m_SuccessLandingAngle; }
    [[nodiscard]] float SuccessWarningAngle() const noexcept { return m_SuccessWarningAngle; }
    [[nodiscard]] float SuccessReversLandingAngle() const noexcept { return m_SuccessReversLandingAngle; }
    [[nodiscard]] float SuccessReversWarningAngle() const noexcept { return m_SuccessReversWarningAngle; }
    [[nodiscard]] float LandingWarningSuccessRate() const noexcept { return m_LandingWarningSuccessRate; }
    [[nodiscard]] float WaterEffect() const noexcept { return m_WaterEffect; }
    [[nodiscard]] float SuccessRange() const noexcept { return m_SuccessRange; }
    [[nodiscard]] float ReversSuccessRange() const noexcept { return m_ReversSuccessRange; }
    [[nodiscard]] float WarningRangeRate() const noexcept { return m_WarningRangeRate; }

    // The rule book from its JSON document, held to every rule of loading; an invalid one is an
    // engine::AssetError "<file>: <field>: <rule>". Models and sprites are looked up in `names`.
    [[nodiscard]] static GameLevelDesignParam Read(const nlohmann::json& document, const std::string& file,
                                                   const AssetNames& names);

private:
    // The rules between fields, once all are read.
    void Validate(const engine::AssetReader& reader) const;

    std::vector<EnemyLevelParam> m_EnemyLevelParams;
    int m_NeedWinRoundMin = 2;
    int m_NeedWinRoundMax = 3;
    std::vector<BottleParam> m_BottleParams;
    std::vector<WaterVolumeParam> m_WaterParams;
    float m_ThrowMinPower = 50.0f;
    float m_ThrowMaxPower = 300.0f;
    float m_BottleRotation = 1.0f;
    float m_SuccessLandingAngle = 15.0f;
    float m_SuccessWarningAngle = 30.0f;
    float m_SuccessReversLandingAngle = 5.0f;
    float m_SuccessReversWarningAngle = 10.0f;
    float m_LandingWarningSuccessRate = 0.5f;
    float m_WaterEffect = 0.25f;
    float m_SuccessRange = 0.1f;
    float m_ReversSuccessRange = 0.1f;
    float m_WarningRangeRate = 0.0f;  // left unset by construction; the shipped asset sets it
};

}  // namespace game
