#include "game/data/GameLevelDesignParam.h"

#include <utility>

namespace game {

GameLevelDesignParam::EnemyLevelParam::EnemyLevelParam(std::string levelName, engine::ObjectTemplate model,
                                                       float pickupDuration, float throwDuration,
                                                       float equilibriumSuccessRate,
                                                       float playerLeadSuccessRate,
                                                       float playerBehindSuccessRate,
                                                       float playerReachSuccessRate)
    : m_levelName(std::move(levelName)),
      m_Model(std::move(model)),
      m_PickupDuration(pickupDuration),
      m_ThrowDuration(throwDuration),
      m_EquilibriumSuccessRate(equilibriumSuccessRate),
      m_PlayerLeadSuccessRate(playerLeadSuccessRate),
      m_PlayerBehindSuccessRate(playerBehindSuccessRate),
      m_PlayerReachSuccessRate(playerReachSuccessRate) {}

GameLevelDesignParam::BottleParam::BottleParam(std::string bottleName, engine::ObjectTemplate model,
                                               float rotationRate, engine::Sprite bottleSprite,
                                               engine::Sprite waterSprite)
    : m_BottleName(std::move(bottleName)),
      m_Model(std::move(model)),
      m_RotationRate(rotationRate),
      m_BottleSprite(std::move(bottleSprite)),
      m_WaterSprite(std::move(waterSprite)) {}

GameLevelDesignParam::WaterVolumeParam::WaterVolumeParam(std::string waterName, bool isRandom,
                                                         float waterRate)
    : m_WaterName(std::move(waterName)), m_IsRandom(isRandom), m_WaterRate(waterRate) {}

GameLevelDesignParam::GameLevelDesignParam() {
    m_EnemyLevelParams = {
        EnemyLevelParam("Easy", {}, 1.0f, 1.5f, 0.3f, 0.4f, 0.2f, 0.5f),
        EnemyLevelParam("Normal", {}, 0.7f, 1.0f, 0.4f, 0.5f, 0.3f, 0.6f),
        EnemyLevelParam("Hard", {}, 0.5f, 0.5f, 0.6f, 0.7f, 0.5f, 0.8f),
    };
    m_BottleParams = {
        BottleParam("150 ml", {}, 1.0f, {}, {}),
        BottleParam("2000 ml", {}, 0.5f, {}, {}),
    };
    // Nine fixed fills, "10%" to "90%", then the random entry. The need-power tables come only
    // from the asset.
    for (int i = 1; i <= 9; ++i) {
        m_WaterParams.emplace_back(std::to_string(i * 10) + "%", false, static_cast<float>(i) / 10.0f);
    }
    m_WaterParams.emplace_back("Random", true, 0.0f);
}

}  // namespace game
