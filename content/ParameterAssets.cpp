#include "content/ParameterAssets.h"

#include "content/SpriteLibrary.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/BootScenes.h"
#include "content/SoundLibrary.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Resources.h"

namespace content {
namespace {

using Level = game::GameLevelDesignParam::EnemyLevelParam;
using Bottle = game::GameLevelDesignParam::BottleParam;
using Water = game::GameLevelDesignParam::WaterVolumeParam;

constexpr int kNeedWinRoundLimit = 99;

// Keys of the file itself; "$schema" only points editors at the schema.
void CountKeys(const nlohmann::json& object, int* out) {
    if (out == nullptr) return;
    int count = 0;
    for (const auto& item : object.items()) count += item.key() != "$schema" ? 1 : 0;
    *out = count;
}

// Reads the folder's file `name` with one of the text readers; its path names it in messages.
template <class Reader, class... Context>
auto ReadFile(Reader read, const std::filesystem::path& directory, const char* name, int& keyCount,
              const Context&... context) {
    const std::filesystem::path file = directory / name;
    return read(engine::AssetReader::ReadText(file), file.string(), context..., &keyCount);
}

// A model is named by the object template registered under that name; "" means none.
void ReadModel(engine::AssetReader& reader, engine::ObjectTemplate& out) {
    if (!reader.Has("m_Model")) return;
    std::string name;
    reader.Read("m_Model", name);
    if (name.empty()) {
        out = {};
        return;
    }
    out = engine::Resources::Load(name);
    if (!out) {
        reader.Fail("m_Model", fmt::format("no object template is registered as {}", reader.Quote(name)));
    }
}

// A sprite is named by the picture registered under that name in the sprite library.
void ReadSprite(engine::AssetReader& reader, std::string_view key, engine::Sprite& out) {
    if (!reader.Has(key)) return;
    std::string name;
    reader.Read(key, name);
    if (name.empty()) {
        out = {};
        return;
    }
    out = SpriteLibrary::Find(name);
    if (!out) reader.Fail(key, fmt::format("no sprite is registered as {}", reader.Quote(name)));
}

// A clip is named by the sound registered under that name; "" means a deliberately silent entry.
void ReadClip(engine::AssetReader& reader, engine::AudioClip& out) {
    if (!reader.Has("m_Clip")) reader.Fail("m_Clip", "is required (\"\" for no sound)");
    std::string name;
    reader.Read("m_Clip", name);
    if (name.empty()) {
        out = {};
        return;
    }
    if (!SoundLibrary::Contains(name)) {
        reader.Fail("m_Clip", fmt::format("no sound clip is registered as {}", reader.Quote(name)));
    }
    out = SoundLibrary::Find(name);
}

// An effect needs a template to show anything, so unlike a model it cannot be left empty.
void ReadTemplate(engine::AssetReader& reader, engine::ObjectTemplate& out) {
    if (!reader.Has("m_Template")) reader.Fail("m_Template", "is required");
    std::string name;
    reader.Read("m_Template", name);
    if (name.empty()) reader.Fail("m_Template", "must name an object template");
    out = engine::Resources::Load(name);
    if (!out) {
        reader.Fail("m_Template", fmt::format("no object template is registered as {}", reader.Quote(name)));
    }
}

// Enumerations are written by member name, so that the file reads as the editor shows it.
template <class E>
void ReadEnum(engine::AssetReader& reader, std::string_view key, std::string_view enumName, E& out) {
    if (!reader.Has(key)) reader.Fail(key, "is required");
    std::string name;
    reader.Read(key, name);
    if (!game::TryParseEnum(name, out)) {
        reader.Fail(key, fmt::format("must be a member of {} (is {})", enumName, reader.Quote(name)));
    }
}

// Reads an array of records; each element starts as a bare record. Absent, the default stays.
template <class T, class F>
void ReadRecords(engine::AssetReader& reader, std::string_view key, std::vector<T>& out, F&& read) {
    std::vector<T> records;
    const int count = reader.ReadArray(key, [&](engine::AssetReader& element, int) {
        T record;
        read(element, record);
        records.push_back(std::move(record));
    });
    if (count >= 0) out = std::move(records);
}

void ReadPositive(engine::AssetReader& reader, std::string_view key, float& out) {
    reader.Read(key, out);
    reader.RequirePositive(key, out);
}

void ReadRange(engine::AssetReader& reader, std::string_view key, float& out, float min, float max) {
    reader.Read(key, out);
    reader.RequireRange(key, out, min, max);
}

}  // namespace

std::filesystem::path ParameterAssets::DefaultDirectory() {
    return FLIPDUEL_ASSET_DIR;
}

std::unique_ptr<ParameterAssets>& ParameterAssets::SharedSlot() {
    static std::unique_ptr<ParameterAssets> shared;
    return shared;
}

ParameterAssets& ParameterAssets::Shared() {
    const auto& shared = SharedSlot();
    if (!shared) throw std::logic_error("the parameter assets are used before ParameterAssets::Load");
    return *shared;
}

ParameterAssets& ParameterAssets::Load(const std::filesystem::path& directory) {
    auto& shared = SharedSlot();
    if (!shared) {
        shared = std::make_unique<ParameterAssets>(directory);
    } else if (std::error_code ignored;
               !std::filesystem::equivalent(shared->directory(), directory, ignored)) {
        throw std::logic_error(fmt::format("parameter assets are already loaded from {}, not {}",
                                           shared->directory().string(), directory.string()));
    }
    return *shared;
}

ParameterAssets::ParameterAssets(const std::filesystem::path& directory)
    : m_Directory(directory),
      m_GameLevelDesignParam(ReadFile(ReadGameLevelDesignParam, directory, kGameLevelDesignParamFile,
                                      m_GameLevelDesignParamKeys)),
      m_MotionParam(ReadFile(ReadMotionParam, directory, kMotionParamFile, m_MotionParamKeys)),
      m_SEParam(ReadFile(ReadSEParam, directory, kSEParamFile, m_SEParamKeys)),
      m_EffectParam(ReadFile(ReadEffectParam, directory, kEffectParamFile, m_EffectParamKeys)),
      m_TouchParam(ReadFile(ReadTouchParam, directory, kTouchParamFile, m_TouchParamKeys)),
      m_BootOptionParam(
          ReadFile(ReadBootOptionParam, directory, kBootOptionParamFile, m_BootOptionParamKeys)),
      m_PowerGaugeParam(ReadFile(ReadPowerGaugeParam, directory, kPowerGaugeParamFile, m_PowerGaugeParamKeys,
                                 m_GameLevelDesignParam)),
      m_GameTemporaryParam(m_GameLevelDesignParam) {}

std::string ParameterAssets::Summary() const {
    const auto& waters = m_GameLevelDesignParam.WaterParams();
    const auto fixed =
        std::count_if(waters.begin(), waters.end(), [](const Water& w) { return !w.IsRandom(); });
    const int curves = (m_MotionParam.WarningSuccessCurve().length() > 0 ? 1 : 0) +
                       (m_MotionParam.WarningFailureCurve().length() > 0 ? 1 : 0) +
                       (m_MotionParam.ReversWarningSuccessCurve().length() > 0 ? 1 : 0) +
                       (m_MotionParam.ReversWarningFailureCurve().length() > 0 ? 1 : 0);
    return fmt::format(
        "{}: {} keys; {} levels, {} bottles, {} water volumes ({} fixed)\n"
        "{}: {} keys; {} of 4 wobble curves\n"
        "{}: {} keys; {} sound effects\n"
        "{}: {} keys; {} effects\n"
        "{}: {} keys; flicks within {} s and {}x{} px, swipes from {}x{} px\n"
        "{}: {} keys; boot continues to \"{}\"\n"
        "{}: {} keys; {} bottle tables, fades out in {} s",
        kGameLevelDesignParamFile, m_GameLevelDesignParamKeys, m_GameLevelDesignParam.EnemyLevels().size(),
        m_GameLevelDesignParam.BottleParams().size(), waters.size(), fixed, kMotionParamFile,
        m_MotionParamKeys, curves, kSEParamFile, m_SEParamKeys, m_SEParam.SoundEffects().size(),
        kEffectParamFile, m_EffectParamKeys, m_EffectParam.Effects().size(), kTouchParamFile,
        m_TouchParamKeys, m_TouchParam.FlickMaxTime(), m_TouchParam.FlickMinRange().x,
        m_TouchParam.FlickMinRange().y, m_TouchParam.SwipeMinRange().x, m_TouchParam.SwipeMinRange().y,
        kBootOptionParamFile, m_BootOptionParamKeys, m_BootOptionParam.GetFirstSceneTransitionDestination(),
        kPowerGaugeParamFile, m_PowerGaugeParamKeys, m_PowerGaugeParam.SuccessDatas().size(),
        m_PowerGaugeParam.FadeoutDuration());
}

game::GameLevelDesignParam ParameterAssets::ReadGameLevelDesignParam(std::string_view text,
                                                                     const std::string& file, int* keyCount) {
    const nlohmann::json json = engine::AssetReader::Parse(text, file);
    engine::AssetReader r(json, file);
    game::GameLevelDesignParam p;

    ReadRecords(r, "m_EnemyLevelParams", p.m_EnemyLevelParams, ReadEnemyLevel);
    r.RequireMinSize("m_EnemyLevelParams", p.m_EnemyLevelParams.size(), 1);
    r.Read("m_NeedWinRoundMin", p.m_NeedWinRoundMin);
    r.Read("m_NeedWinRoundMax", p.m_NeedWinRoundMax);
    ReadRecords(r, "m_BottleParams", p.m_BottleParams, ReadBottle);
    r.RequireMinSize("m_BottleParams", p.m_BottleParams.size(), 1);
    ReadRecords(r, "m_WaterParams", p.m_WaterParams, ReadWaterVolume);
    r.RequireMinSize("m_WaterParams", p.m_WaterParams.size(), 1);
    r.Read("m_ThrowMinPower", p.m_ThrowMinPower);
    r.Read("m_ThrowMaxPower", p.m_ThrowMaxPower);
    r.Read("m_BottleRotation", p.m_BottleRotation);
    ReadRange(r, "m_SuccessLandingAngle", p.m_SuccessLandingAngle, 0.0f, 180.0f);
    ReadRange(r, "m_SuccessWarningAngle", p.m_SuccessWarningAngle, 0.0f, 180.0f);
    ReadRange(r, "m_SuccessReversLandingAngle", p.m_SuccessReversLandingAngle, 0.0f, 180.0f);
    ReadRange(r, "m_SuccessReversWarningAngle", p.m_SuccessReversWarningAngle, 0.0f, 180.0f);
    ReadRange(r, "m_LandingWarningSuccessRate", p.m_LandingWarningSuccessRate, 0.0f, 1.0f);
    ReadRange(r, "m_WaterEffect", p.m_WaterEffect, 0.0f, 1.0f);
    ReadRange(r, "m_SuccessRange", p.m_SuccessRange, 0.0f, 1.0f);
    ReadRange(r, "m_ReversSuccessRange", p.m_ReversSuccessRange, 0.0f, 1.0f);
    ReadRange(r, "m_WarningRangeRate", p.m_WarningRangeRate, 0.0f, 5.0f);
    r.RejectUnknownKeys();

    Validate(r, p);
    CountKeys(json, keyCount);
    return p;
}

void ParameterAssets::ReadEnemyLevel(engine::AssetReader& r, Level& level) {
    r.Read("m_levelName", level.m_levelName);
    ReadModel(r, level.m_Model);
    r.Read("m_PickupDuration", level.m_PickupDuration);
    r.Read("m_ThrowDuration", level.m_ThrowDuration);
    ReadRange(r, "m_EquilibriumSuccessRate", level.m_EquilibriumSuccessRate, 0.0f, 1.0f);
    ReadRange(r, "m_PlayerLeadSuccessRate", level.m_PlayerLeadSuccessRate, 0.0f, 1.0f);
    ReadRange(r, "m_PlayerBehindSuccessRate", level.m_PlayerBehindSuccessRate, 0.0f, 1.0f);
    ReadRange(r, "m_PlayerReachSuccessRate", level.m_PlayerReachSuccessRate, 0.0f, 1.0f);
}

void ParameterAssets::ReadBottle(engine::AssetReader& r, Bottle& bottle) {
    r.Read("m_BottleName", bottle.m_BottleName);
    ReadModel(r, bottle.m_Model);
    ReadRange(r, "m_RotationRate", bottle.m_RotationRate, 0.0f, 1.0f);
    ReadSprite(r, "m_BottleSprite", bottle.m_BottleSprite);
    ReadSprite(r, "m_WaterSprite", bottle.m_WaterSprite);
}

void ParameterAssets::ReadWaterVolume(engine::AssetReader& r, Water& water) {
    r.Read("m_WaterName", water.m_WaterName);
    r.Read("m_IsRandom", water.m_IsRandom);
    r.Read("m_WaterRate", water.m_WaterRate);
    // The random entry's own rate is never used (its draw's rate is), so only fixed fills are held
    // to the range; its construction default 0 lies below it.
    if (!water.m_IsRandom) r.RequireRange("m_WaterRate", water.m_WaterRate, 0.1f, 1.0f);
    ReadRecords(r, "m_NeedPowers", water.m_NeedPowers, ReadNeedPower);
}

void ParameterAssets::ReadNeedPower(engine::AssetReader& r, Water::NeedPower& power) {
    // The power gauge throws with element 0 of each list, so none may be empty.
    const auto readPowers = [&r](std::string_view key, std::vector<float>& out) {
        r.Read(key, out);
        r.RequireMinSize(key, out.size(), 1);
    };
    readPowers("m_SuccessPowers", power.m_SuccessPowers);
    readPowers("m_ReversSuccessPowers", power.m_ReversSuccessPowers);
    readPowers("m_WarningPowers", power.m_WarningPowers);
    readPowers("m_ReversWarningPowers", power.m_ReversWarningPowers);
    readPowers("m_FailurePowers", power.m_FailurePowers);
}

void ParameterAssets::Validate(engine::AssetReader& r, const game::GameLevelDesignParam& p) {
    if (p.m_NeedWinRoundMin < 1) {
        r.Fail("m_NeedWinRoundMin", fmt::format("must be at least 1 (is {})", p.m_NeedWinRoundMin));
    }
    if (p.m_NeedWinRoundMax < p.m_NeedWinRoundMin) {
        r.Fail("m_NeedWinRoundMax", fmt::format("must not be less than m_NeedWinRoundMin ({}) (is {})",
                                                p.m_NeedWinRoundMin, p.m_NeedWinRoundMax));
    }
    // The setting screen lists every lead from the least to the greatest.
    if (p.m_NeedWinRoundMax > kNeedWinRoundLimit) {
        r.Fail("m_NeedWinRoundMax",
               fmt::format("must be at most {} (is {})", kNeedWinRoundLimit, p.m_NeedWinRoundMax));
    }
    if (!(p.m_ThrowMaxPower > p.m_ThrowMinPower)) {
        r.Fail("m_ThrowMaxPower", fmt::format("must be greater than m_ThrowMinPower ({}) (is {})",
                                              p.m_ThrowMinPower, p.m_ThrowMaxPower));
    }

    // Every fixed volume needs one power table per bottle type; a random entry only stands for
    // the fixed ones, so it needs none.
    const std::size_t bottles = p.m_BottleParams.size();
    bool hasFixed = false;
    bool hasRandom = false;
    for (std::size_t i = 0; i < p.m_WaterParams.size(); ++i) {
        const Water& water = p.m_WaterParams[i];
        hasRandom = hasRandom || water.m_IsRandom;
        if (water.m_IsRandom) continue;
        hasFixed = true;
        if (water.m_NeedPowers.size() != bottles) {
            r.Fail(fmt::format("m_WaterParams[{}].m_NeedPowers", i),
                   fmt::format("needs one entry per bottle type ({}) (has {})", bottles,
                               water.m_NeedPowers.size()));
        }
    }
    if (hasRandom && !hasFixed) {
        r.Fail("m_WaterParams", "a random volume needs at least one fixed (non-random) volume to draw from");
    }
}

game::MotionParam ParameterAssets::ReadMotionParam(std::string_view text, const std::string& file,
                                                   int* keyCount) {
    const nlohmann::json json = engine::AssetReader::Parse(text, file);
    engine::AssetReader r(json, file);
    game::MotionParam m;

    // The durations that animations divide by must be positive; the others may be 0.
    ReadPositive(r, "m_WaterMeterChangeDuration", m.m_WaterMeterChangeDuration);
    ReadPositive(r, "m_WaterMeterUpDownDuration", m.m_WaterMeterUpDownDuration);
    ReadPositive(r, "m_ThrowGaugeDuration", m.m_ThrowGaugeDuration);
    ReadPositive(r, "m_CountdownInterval", m.m_CountdownInterval);
    ReadPositive(r, "m_CountdownStartDuration", m.m_CountdownStartDuration);
    r.Read("m_CountdownMinScale", m.m_CountdownMinScale);
    r.Read("m_CountdownMaxScale", m.m_CountdownMaxScale);
    ReadPositive(r, "m_SwipeTouchDownDuration", m.m_SwipeTouchDownDuration);
    r.Read("m_SwipeTouchDownScale", m.m_SwipeTouchDownScale);
    ReadPositive(r, "m_SwipeSlideDuration", m.m_SwipeSlideDuration);
    r.Read("m_SwipeFinishInterval", m.m_SwipeFinishInterval);
    ReadPositive(r, "m_FinishBgOpenCloseDuration", m.m_FinishBgOpenCloseDuration);
    ReadPositive(r, "m_FinishInOutDuration", m.m_FinishInOutDuration);
    r.Read("m_FinishIdleDuration", m.m_FinishIdleDuration);
    ReadPositive(r, "m_ResultFadeDuration", m.m_ResultFadeDuration);
    r.Read("m_ResultIdleDuration", m.m_ResultIdleDuration);
    r.Read("m_BottleResetStartTime", m.m_BottleResetStartTime);
    ReadPositive(r, "m_BottleResetTime", m.m_BottleResetTime);
    r.Read("m_BottleOffsetPosition", m.m_BottleOffsetPosition);
    r.Read("m_BottleOffsetRotation", m.m_BottleOffsetRotation);
    r.Read("m_ThrowTime", m.m_ThrowTime);
    r.Read("m_BottleShotTime", m.m_BottleShotTime);
    r.Read("m_ThrowPower", m.m_ThrowPower);
    r.Read("m_LandingReactionDuration", m.m_LandingReactionDuration);
    ReadPositive(r, "m_WarningDuration", m.m_WarningDuration);
    r.Read("m_WarningSuccessCurve", m.m_WarningSuccessCurve);
    r.Read("m_WarningFailureCurve", m.m_WarningFailureCurve);
    ReadPositive(r, "m_ReversWarningDuration", m.m_ReversWarningDuration);
    r.Read("m_ReversWarningSuccessCurve", m.m_ReversWarningSuccessCurve);
    r.Read("m_ReversWarningFailureCurve", m.m_ReversWarningFailureCurve);
    r.RejectUnknownKeys();

    CountKeys(json, keyCount);
    return m;
}

game::SEParam ParameterAssets::ReadSEParam(std::string_view text, const std::string& file, int* keyCount) {
    const nlohmann::json json = engine::AssetReader::Parse(text, file);
    engine::AssetReader r(json, file);
    game::SEParam p;
    ReadRecords(r, "m_SoundEffects", p.m_SoundEffects, ReadSEData);
    r.RejectUnknownKeys();
    CountKeys(json, keyCount);
    return p;
}

void ParameterAssets::ReadSEData(engine::AssetReader& r, game::SEParam::SEData& data) {
    ReadEnum(r, "m_SEType", "SEParam.SEType", data.m_SEType);
    ReadClip(r, data.m_Clip);
}

game::EffectParam ParameterAssets::ReadEffectParam(std::string_view text, const std::string& file,
                                                   int* keyCount) {
    const nlohmann::json json = engine::AssetReader::Parse(text, file);
    engine::AssetReader r(json, file);
    game::EffectParam p;
    ReadRecords(r, "m_Effects", p.m_Effects, ReadEffectData);
    r.RejectUnknownKeys();
    CountKeys(json, keyCount);
    return p;
}

void ParameterAssets::ReadEffectData(engine::AssetReader& r, game::EffectParam::EffectData& data) {
    ReadEnum(r, "m_EffectType", "EffectParam.EffectType", data.m_EffectType);
    ReadTemplate(r, data.m_Template);
}

game::TouchParam ParameterAssets::ReadTouchParam(std::string_view text, const std::string& file,
                                                 int* keyCount) {
    const nlohmann::json json = engine::AssetReader::Parse(text, file);
    engine::AssetReader r(json, file);
    game::TouchParam p;

    // A zero threshold would turn every press into a swipe (a still finger into a swipe up) or a
    // flick, so every threshold must be positive.
    const auto readDistance = [&r](std::string_view key, engine::Vector2& out) {
        if (!r.Has(key)) return;
        std::vector<float> v;
        r.Read(key, v);
        if (v.size() != 2) r.Fail(key, "must be an array of 2 numbers [x, y]");
        if (!(v[0] > 0.0f && v[1] > 0.0f)) {
            r.Fail(key, fmt::format("must be greater than 0 on both axes (is [{}, {}])", v[0], v[1]));
        }
        out = engine::Vector2(v[0], v[1]);
    };
    ReadPositive(r, "m_FlickMaxTime", p.m_FlickMaxTime);
    readDistance("m_FlickMinRange", p.m_FlickMinRange);
    readDistance("m_SwipeMinRange", p.m_SwipeMinRange);
    r.RejectUnknownKeys();

    CountKeys(json, keyCount);
    return p;
}

game::BootOptionParam ParameterAssets::ReadBootOptionParam(std::string_view text, const std::string& file,
                                                           int* keyCount) {
    const nlohmann::json json = engine::AssetReader::Parse(text, file);
    engine::AssetReader r(json, file);
    game::BootOptionParam p;
    // Whether a scene answers to the name is checked at boot, once every scene is registered.
    r.Read("m_ReleaseSceneName", p.m_ReleaseSceneName);
    if (p.m_ReleaseSceneName.empty()) r.Fail("m_ReleaseSceneName", "must name the scene that follows boot");
    // An entry scene forwards to this name again: the game would go round for ever, never playing.
    for (const char* entry : {kBootSceneName, kDebugSceneName}) {
        if (p.m_ReleaseSceneName == entry)
            r.Fail("m_ReleaseSceneName",
                   fmt::format("must name the scene that follows boot, not the entry scene \"{}\" itself",
                               entry));
    }
    r.Read("m_DebugSceneName", p.m_DebugSceneName);
    r.RejectUnknownKeys();
    CountKeys(json, keyCount);
    return p;
}

game::PowerGaugeParam ParameterAssets::ReadPowerGaugeParam(std::string_view text, const std::string& file,
                                                           const game::GameLevelDesignParam& rules,
                                                           int* keyCount) {
    using SuccessData = game::PowerGaugeParam::SuccessData;
    using WaterData = SuccessData::WaterData;
    const nlohmann::json json = engine::AssetReader::Parse(text, file);
    engine::AssetReader r(json, file);
    game::PowerGaugeParam p;

    // The player's bottle only ever holds a fixed volume, so the table must reach the last one.
    const auto& waters = rules.m_WaterParams;
    std::size_t neededWaters = 0;
    for (std::size_t i = 0; i < waters.size(); ++i) {
        if (!waters[i].m_IsRandom) neededWaters = i + 1;
    }
    const auto readWater = [](engine::AssetReader& w, WaterData& water) {
        ReadPositive(w, "m_CursorMoveDuration", water.m_CursorMoveDuration);
        ReadRange(w, "m_SuccessRate", water.m_SuccessRate, 0.5f, 1.0f);
        ReadRange(w, "m_ReversSuccessRate", water.m_ReversSuccessRate, 0.5f, 1.0f);
    };
    const auto readSuccessData = [&](engine::AssetReader& s, SuccessData& data) {
        ReadRecords(s, "m_WaterDatas", data.m_WaterDatas, readWater);
        s.RequireMinSize("m_WaterDatas", data.m_WaterDatas.size(), neededWaters);
    };
    ReadRecords(r, "m_SuccessDatas", p.m_SuccessDatas, readSuccessData);
    r.RequireMinSize("m_SuccessDatas", p.m_SuccessDatas.size(), rules.m_BottleParams.size());
    ReadPositive(r, "m_FadeoutDuration", p.m_FadeoutDuration);
    r.RejectUnknownKeys();

    CountKeys(json, keyCount);
    return p;
}

}  // namespace content
