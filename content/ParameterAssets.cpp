/*
 * Reads the parameter JSON files of one folder into typed objects and keeps one shared set per
 * world. Load fills the current world's slot and Shared hands the set out, so Load has to come
 * first. The constructor reads every file, and a reader that throws ends the construction. Each
 * read also stores a key count, which Summary prints beside figures taken from the values.
 */
#include "content/ParameterAssets.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/RegisteredAssetNames.h"
#include "engine/core/AssetReader.h"
#include "engine/core/World.h"

namespace content {
namespace {

using Water = game::GameLevelDesignParam::WaterVolumeParam;

// Keys of the file itself; "$schema" only points editors at the schema.
int CountKeys(const nlohmann::json& document) {
    // Only top-level keys count: "$schema", "a" and an object "b" with three fields give 2.
    int count = 0;
    for (const auto& item : document.items()) count += item.key() != "$schema" ? 1 : 0;
    return count;
}

// Reads the folder's file `name` with its class's reader; its path names it in messages.
template <class T, class... Context>
T ReadFile(const std::filesystem::path& directory, const char* name, int& keyCount,
           const Context&... context) {
    // The context is what a reader needs besides the JSON: the registered names, the rule book or
    // nothing. keyCount is written only after Read has accepted the document.
    const std::filesystem::path file = directory / name;
    const nlohmann::json document = engine::AssetReader::ParseFile(file);
    T value = T::Read(document, file.string(), context...);
    keyCount = CountKeys(document);
    return value;
}

}  // namespace

std::filesystem::path ParameterAssets::DefaultDirectory() {
    return FLIPDUEL_ASSET_DIR;
}

std::unique_ptr<ParameterAssets>& ParameterAssets::SharedSlot() {
    // The key type is local to this function, so the slot is reached through here alone.
    struct Slot {
        std::unique_ptr<ParameterAssets> shared;
    };
    return engine::World::Current().Get<Slot>().shared;
}

ParameterAssets& ParameterAssets::Shared() {
    const auto& shared = SharedSlot();
    if (!shared) throw std::logic_error("the parameter assets are used before ParameterAssets::Load");
    return *shared;
}

ParameterAssets& ParameterAssets::Load(const std::filesystem::path& directory) {
    auto& shared = SharedSlot();
    if (!shared) {
        // The slot is assigned only after construction succeeds, so a file that throws leaves it
        // empty and Load can be called again.
        shared = std::make_unique<ParameterAssets>(directory);
    } else if (std::error_code ignored;
               !std::filesystem::equivalent(shared->directory(), directory, ignored)) {
        // Folders are compared as file system entries, so two spellings of one path match. A
        // comparison that fails yields false and ends here too.
        throw std::logic_error(fmt::format("parameter assets are already loaded from {}, not {}",
                                           shared->directory().string(), directory.string()));
    }
    return *shared;
}

// Members are initialised in the header's declaration order, not in the order of this list. The
// key counts must stay declared ahead of the assets, or their initial 0 would overwrite what
// ReadFile stored. The rule book must precede the gauge and the match record, which both take it
// as an argument.
ParameterAssets::ParameterAssets(const std::filesystem::path& directory)
    : m_Directory(directory),
      m_GameLevelDesignParam(ReadFile<game::GameLevelDesignParam>(
          directory, kGameLevelDesignParamFile, m_GameLevelDesignParamKeys, RegisteredAssetNames{})),
      m_MotionParam(ReadFile<game::MotionParam>(directory, kMotionParamFile, m_MotionParamKeys)),
      m_SEParam(ReadFile<game::SEParam>(directory, kSEParamFile, m_SEParamKeys, RegisteredAssetNames{})),
      m_EffectParam(ReadFile<game::EffectParam>(directory, kEffectParamFile, m_EffectParamKeys,
                                                RegisteredAssetNames{})),
      m_TouchParam(ReadFile<game::TouchParam>(directory, kTouchParamFile, m_TouchParamKeys)),
      m_BootOptionParam(
          ReadFile<game::BootOptionParam>(directory, kBootOptionParamFile, m_BootOptionParamKeys)),
      m_PowerGaugeParam(ReadFile<game::PowerGaugeParam>(directory, kPowerGaugeParamFile,
                                                        m_PowerGaugeParamKeys, m_GameLevelDesignParam)),
      m_GameTemporaryParam(m_GameLevelDesignParam) {}

std::string ParameterAssets::Summary() const {
    const auto& waters = m_GameLevelDesignParam.WaterParams();
    const auto fixed =
        std::count_if(waters.begin(), waters.end(), [](const Water& w) { return !w.IsRandom(); });
    // A curve of zero length counts as absent, so the figure runs from 0 to 4.
    const int curves = (m_MotionParam.WarningSuccessCurve().length() > 0 ? 1 : 0) +
                       (m_MotionParam.WarningFailureCurve().length() > 0 ? 1 : 0) +
                       (m_MotionParam.ReversWarningSuccessCurve().length() > 0 ? 1 : 0) +
                       (m_MotionParam.ReversWarningFailureCurve().length() > 0 ? 1 : 0);
    // The arguments must keep the order of the placeholders. The key counts date from
    // construction, as Replace leaves them alone.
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

}  // namespace content
