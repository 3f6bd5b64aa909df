#pragma once

#include <nlohmann/json.hpp>

#include "content/ParameterAssets.h"
#include "engine/core/AssetReader.h"

// Short names for the shipped parameter asset files, shared by the tests that read or rewrite them.
namespace testing_support::shipped {

inline constexpr const char* kRules = content::ParameterAssets::kGameLevelDesignParamFile;
inline constexpr const char* kMotion = content::ParameterAssets::kMotionParamFile;
inline constexpr const char* kSE = content::ParameterAssets::kSEParamFile;
inline constexpr const char* kEffect = content::ParameterAssets::kEffectParamFile;
inline constexpr const char* kTouch = content::ParameterAssets::kTouchParamFile;
inline constexpr const char* kBoot = content::ParameterAssets::kBootOptionParamFile;
inline constexpr const char* kGauge = content::ParameterAssets::kPowerGaugeParamFile;
inline constexpr const char* kFiles[] = {kRules, kMotion, kSE, kEffect, kTouch, kBoot, kGauge};

// The shipped file's JSON as it stands in the assets folder.
inline nlohmann::json ReadShipped(const char* file) {
    return engine::AssetReader::ParseFile(content::ParameterAssets::DefaultDirectory() / file);
}

}  // namespace testing_support::shipped
