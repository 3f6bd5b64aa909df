/*
 * Builds the rule book of levels, bottles and water volumes, either with built-in defaults or from
 * a JSON document. The static Read starts from the defaults, fills the fields through an
 * AssetReader and hands each nested record to the Read of its own type. Limits on a single field
 * are applied while reading, and rules that compare fields wait for Validate, which runs last.
 * Models and sprites are resolved through the AssetNames passed down to the records that need
 * them.
 */
#include "game/data/GameLevelDesignParam.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/AssetReader.h"

namespace game {
namespace {

// The setting screen lists every lead from the least to the greatest.
constexpr int kNeedWinRoundLimit = 99;

}  // namespace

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

// Takes the rate as given, without the range check that Read applies, so the default random entry
// can be built with 0.
GameLevelDesignParam::WaterVolumeParam::WaterVolumeParam(std::string waterName, bool isRandom,
                                                         float waterRate)
    : m_WaterName(std::move(waterName)), m_IsRandom(isRandom), m_WaterRate(waterRate) {}

// Supplies starting values, not a complete rule book: the nine fixed volumes have no power tables
// while there are two bottle types, a state that Validate rejects. GetNeedPower must not be called
// on these volumes.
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
        // Each rate is divided out afresh, so rounding does not build up: i = 3 gives "30%" and
        // 0.3.
        m_WaterParams.emplace_back(std::to_string(i * 10) + "%", false, static_cast<float>(i) / 10.0f);
    }
    m_WaterParams.emplace_back("Random", true, 0.0f);
}

GameLevelDesignParam GameLevelDesignParam::Read(const nlohmann::json& document, const std::string& file,
                                                const AssetNames& names) {
    engine::AssetReader r(document, file);
    GameLevelDesignParam p;

    r.ReadRecords("m_EnemyLevelParams", p.m_EnemyLevelParams,
                  [&names](engine::AssetReader& level) { return EnemyLevelParam::Read(level, names); });
    r.RequireMinSize("m_EnemyLevelParams", p.m_EnemyLevelParams.size(), 1);
    r.Read("m_NeedWinRoundMin", p.m_NeedWinRoundMin);
    r.Read("m_NeedWinRoundMax", p.m_NeedWinRoundMax);
    r.ReadRecords("m_BottleParams", p.m_BottleParams,
                  [&names](engine::AssetReader& bottle) { return BottleParam::Read(bottle, names); });
    // Without this check an empty bottle list would pass Validate together with volumes that have
    // no tables, since 0 tables would match 0 bottle types.
    r.RequireMinSize("m_BottleParams", p.m_BottleParams.size(), 1);
    r.ReadRecords("m_WaterParams", p.m_WaterParams, WaterVolumeParam::Read);
    // Validate's loop finds nothing wrong with an empty list, so emptiness has to be caught here.
    r.RequireMinSize("m_WaterParams", p.m_WaterParams.size(), 1);
    r.Read("m_ThrowMinPower", p.m_ThrowMinPower);
    r.Read("m_ThrowMaxPower", p.m_ThrowMaxPower);
    r.Read("m_BottleRotation", p.m_BottleRotation);
    // From here on each field is held to its own bounds: angles to 0 to 180 degrees, the rates and
    // ranges after them to 0 to 1, and the warning range rate to 0 to 5.
    r.ReadRange("m_SuccessLandingAngle", p.m_SuccessLandingAngle, 0.0f, 180.0f);
    r.ReadRange("m_SuccessWarningAngle", p.m_SuccessWarningAngle, 0.0f, 180.0f);
    r.ReadRange("m_SuccessReversLandingAngle", p.m_SuccessReversLandingAngle, 0.0f, 180.0f);
    r.ReadRange("m_SuccessReversWarningAngle", p.m_SuccessReversWarningAngle, 0.0f, 180.0f);
    r.ReadRange("m_LandingWarningSuccessRate", p.m_LandingWarningSuccessRate, 0.0f, 1.0f);
    r.ReadRange("m_WaterEffect", p.m_WaterEffect, 0.0f, 1.0f);
    r.ReadRange("m_SuccessRange", p.m_SuccessRange, 0.0f, 1.0f);
    r.ReadRange("m_ReversSuccessRange", p.m_ReversSuccessRange, 0.0f, 1.0f);
    r.ReadRange("m_WarningRangeRate", p.m_WarningRangeRate, 0.0f, 5.0f);
    // A new field belongs above this line, with the other reads.
    r.RejectUnknownKeys();

    // Needs the bottle and water lists complete, because it compares their sizes. It gets the same
    // reader, so its failures are reported like those of the reads.
    p.Validate(r);
    return p;
}

// Starts from the member defaults, such as 0.5 for every success rate, and not from the "Easy",
// "Normal" or "Hard" values of the outer constructor.
GameLevelDesignParam::EnemyLevelParam GameLevelDesignParam::EnemyLevelParam::Read(engine::AssetReader& r,
                                                                                  const AssetNames& names) {
    EnemyLevelParam level;
    r.Read("m_levelName", level.m_levelName);
    names.ReadModel(r, level.m_Model);
    r.Read("m_PickupDuration", level.m_PickupDuration);
    r.Read("m_ThrowDuration", level.m_ThrowDuration);
    r.ReadRange("m_EquilibriumSuccessRate", level.m_EquilibriumSuccessRate, 0.0f, 1.0f);
    r.ReadRange("m_PlayerLeadSuccessRate", level.m_PlayerLeadSuccessRate, 0.0f, 1.0f);
    r.ReadRange("m_PlayerBehindSuccessRate", level.m_PlayerBehindSuccessRate, 0.0f, 1.0f);
    r.ReadRange("m_PlayerReachSuccessRate", level.m_PlayerReachSuccessRate, 0.0f, 1.0f);
    return level;
}

GameLevelDesignParam::BottleParam GameLevelDesignParam::BottleParam::Read(engine::AssetReader& r,
                                                                          const AssetNames& names) {
    BottleParam bottle;
    r.Read("m_BottleName", bottle.m_BottleName);
    names.ReadModel(r, bottle.m_Model);
    r.ReadRange("m_RotationRate", bottle.m_RotationRate, 0.0f, 1.0f);
    names.ReadSprite(r, "m_BottleSprite", bottle.m_BottleSprite);
    names.ReadSprite(r, "m_WaterSprite", bottle.m_WaterSprite);
    return bottle;
}

GameLevelDesignParam::WaterVolumeParam GameLevelDesignParam::WaterVolumeParam::Read(engine::AssetReader& r) {
    WaterVolumeParam water;
    r.Read("m_WaterName", water.m_WaterName);
    // Must be read before the range check below, which depends on it: a rate of 0 is accepted for
    // a random entry and refused for a fixed one.
    r.Read("m_IsRandom", water.m_IsRandom);
    r.Read("m_WaterRate", water.m_WaterRate);
    // The random entry's own rate is never used (its draw's rate is), so only fixed fills are held
    // to the range; its construction default 0 lies below it.
    if (!water.m_IsRandom) r.RequireRange("m_WaterRate", water.m_WaterRate, 0.1f, 1.0f);
    // Tables given for a random entry are still read and held to NeedPower's rules, although
    // Validate does not count them.
    r.ReadRecords("m_NeedPowers", water.m_NeedPowers, NeedPower::Read);
    return water;
}

GameLevelDesignParam::WaterVolumeParam::NeedPower GameLevelDesignParam::WaterVolumeParam::NeedPower::Read(
    engine::AssetReader& r) {
    // The power gauge throws with element 0 of each list, so none may be empty.
    const auto readPowers = [&r](std::string_view key, std::vector<float>& out) {
        r.Read(key, out);
        r.RequireMinSize(key, out.size(), 1);
    };
    // Each list starts with the single power 1.0, so even a default table has an element 0.
    NeedPower power;
    readPowers("m_SuccessPowers", power.m_SuccessPowers);
    readPowers("m_ReversSuccessPowers", power.m_ReversSuccessPowers);
    readPowers("m_WarningPowers", power.m_WarningPowers);
    readPowers("m_ReversWarningPowers", power.m_ReversWarningPowers);
    readPowers("m_FailurePowers", power.m_FailurePowers);
    return power;
}

// Checks the rules that involve more than one field, plus the limits on the required lead. It
// changes nothing and reports through the reader, naming the field at fault.
void GameLevelDesignParam::Validate(const engine::AssetReader& r) const {
    if (m_NeedWinRoundMin < 1) {
        r.Fail("m_NeedWinRoundMin", fmt::format("must be at least 1 (is {})", m_NeedWinRoundMin));
    }
    // Equal values are allowed and leave just one possible lead; a minimum of 3 with a maximum of
    // 2 is refused.
    if (m_NeedWinRoundMax < m_NeedWinRoundMin) {
        r.Fail("m_NeedWinRoundMax", fmt::format("must not be less than m_NeedWinRoundMin ({}) (is {})",
                                                m_NeedWinRoundMin, m_NeedWinRoundMax));
    }
    // Together with the checks above this gives 1 <= min <= max <= 99, so the minimum needs no
    // upper check of its own.
    if (m_NeedWinRoundMax > kNeedWinRoundLimit) {
        r.Fail("m_NeedWinRoundMax",
               fmt::format("must be at most {} (is {})", kNeedWinRoundLimit, m_NeedWinRoundMax));
    }
    // Written as a negated "greater than" so that a NaN on either side fails too; "max <= min"
    // would be false for NaN and let it through.
    if (!(m_ThrowMaxPower > m_ThrowMinPower)) {
        r.Fail("m_ThrowMaxPower", fmt::format("must be greater than m_ThrowMinPower ({}) (is {})",
                                              m_ThrowMinPower, m_ThrowMaxPower));
    }

    // Every fixed volume needs one power table per bottle type; a random entry only stands for
    // the fixed ones, so it needs none.
    const std::size_t bottles = m_BottleParams.size();
    // Both flags are gathered over the whole list and judged after the loop, since a random entry
    // may come before the fixed ones.
    bool hasFixed = false;
    bool hasRandom = false;
    for (std::size_t i = 0; i < m_WaterParams.size(); ++i) {
        const WaterVolumeParam& water = m_WaterParams[i];
        hasRandom = hasRandom || water.IsRandom();
        if (water.IsRandom()) continue;
        hasFixed = true;
        // GetNeedPower indexes by bottle type without a check, so a missing table would mean a
        // read past the end: with 2 bottle types and 1 table, index 1 is already outside.
        if (water.NeedPowers().size() != bottles) {
            r.Fail(fmt::format("m_WaterParams[{}].m_NeedPowers", i),
                   fmt::format("needs one entry per bottle type ({}) (has {})", bottles,
                               water.NeedPowers().size()));
        }
    }
    // A list holding only "Random" ends with hasRandom true and hasFixed false and is refused
    // here.
    if (hasRandom && !hasFixed) {
        r.Fail("m_WaterParams", "a random volume needs at least one fixed (non-random) volume to draw from");
    }
}

}  // namespace game
