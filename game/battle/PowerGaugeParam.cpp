/*
 * Builds the gauge's placement table from JSON, from the asset down to bottle types and then to
 * water volumes. The rule book must be loaded first, because it sets how long both levels of the
 * table have to be. UIPowerGauge indexes them without bounds checks and relies on those lengths.
 */
#include "game/battle/PowerGaugeParam.h"

#include "engine/core/AssetReader.h"
#include "game/data/GameLevelDesignParam.h"

namespace game {

PowerGaugeParam::SuccessData::WaterData PowerGaugeParam::SuccessData::WaterData::Read(
    engine::AssetReader& w) {
    WaterData water;
    // Must be above zero, since the gauge divides the elapsed time by it to place the cursor.
    w.ReadPositive("m_CursorMoveDuration", water.m_CursorMoveDuration);
    w.ReadRange("m_SuccessRate", water.m_SuccessRate, 0.5f, 1.0f);
    w.ReadRange("m_ReversSuccessRate", water.m_ReversSuccessRate, 0.5f, 1.0f);
    return water;
}

PowerGaugeParam::SuccessData PowerGaugeParam::SuccessData::Read(engine::AssetReader& s,
                                                                std::size_t neededWaters) {
    SuccessData data;
    s.ReadRecords("m_WaterDatas", data.m_WaterDatas, WaterData::Read);
    // A minimum only: entries beyond the needed volumes are accepted.
    s.RequireMinSize("m_WaterDatas", data.m_WaterDatas.size(), neededWaters);
    return data;
}

PowerGaugeParam PowerGaugeParam::Read(const nlohmann::json& document, const std::string& file,
                                      const GameLevelDesignParam& rules) {
    engine::AssetReader r(document, file);
    PowerGaugeParam p;

    // The player's bottle only ever holds a fixed volume, so the table must reach the last one.
    const auto& waters = rules.WaterParams();
    // One past the last volume that is not random: fixed, random, fixed needs 3 entries, fixed,
    // random needs 1, and all random needs 0.
    std::size_t neededWaters = 0;
    for (std::size_t i = 0; i < waters.size(); ++i) {
        if (!waters[i].IsRandom()) neededWaters = i + 1;
    }
    r.ReadRecords("m_SuccessDatas", p.m_SuccessDatas,
                  [neededWaters](engine::AssetReader& s) { return SuccessData::Read(s, neededWaters); });
    r.RequireMinSize("m_SuccessDatas", p.m_SuccessDatas.size(), rules.BottleParams().size());
    r.ReadPositive("m_FadeoutDuration", p.m_FadeoutDuration);
    // Comes after the last read, when every key this asset knows has been asked for.
    r.RejectUnknownKeys();
    return p;
}

}  // namespace game
