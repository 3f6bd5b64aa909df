#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/battle/PowerGaugeParam.h"
#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"
#include "game/framework/EffectParam.h"
#include "game/framework/SEParam.h"
#include "game/input/TouchParam.h"
#include "game/scenes/BootOptionParam.h"

namespace content {

// The shipped parameter assets: the rule book, the motion parameters, the sound and effect
// tables, the touch thresholds, the boot options and the power gauge read from their JSON files (keys are the
// field names; a missing key keeps the construction default), and the match record built on
// that rule book.
// Every scene component refers to these same instances.
//
// The tables name their clips and templates, which are looked up while loading: register the
// content (content::RegisterContent) before the first load.
//
// Each asset's reader sits with its class (game::MotionParam::Read, ...) and validates what the
// game relies on; an invalid asset throws engine::AssetError with one line
// "<file>: <field>: <rule>", which stops start-up.
class ParameterAssets {
public:
    static constexpr const char* kGameLevelDesignParamFile = "GameLevelDesignParam.json";
    static constexpr const char* kMotionParamFile = "MotionParam.json";
    static constexpr const char* kSEParamFile = "SEParam.json";
    static constexpr const char* kEffectParamFile = "EffectParam.json";
    static constexpr const char* kTouchParamFile = "TouchParam.json";
    static constexpr const char* kBootOptionParamFile = "BootOptionParam.json";
    static constexpr const char* kPowerGaugeParamFile = "PowerGaugeParam.json";

    // The shipped assets folder of this build.
    [[nodiscard]] static std::filesystem::path DefaultDirectory();

    // The current world's one set of assets (and so its match record), loaded from the folder by
    // the first call; it ends with the world. Later calls return the same instance: scenes keep
    // references into it, so it is never replaced. Asking for
    // another folder after the first load is a programming error (std::logic_error). Models,
    // clips and effect templates are resolved by name, so the content must be registered first.
    static ParameterAssets& Load(const std::filesystem::path& directory = DefaultDirectory());
    // The set that Load has loaded, from whichever folder; std::logic_error before the first load.
    [[nodiscard]] static ParameterAssets& Shared();

    // Loads a separate set, for tools and tests.
    explicit ParameterAssets(const std::filesystem::path& directory);
    // The match record points into this object.
    ParameterAssets(const ParameterAssets&) = delete;
    ParameterAssets& operator=(const ParameterAssets&) = delete;

    [[nodiscard]] const game::GameLevelDesignParam& gameLevelDesignParam() const noexcept {
        return m_GameLevelDesignParam;
    }
    [[nodiscard]] game::GameTemporaryParam& gameTemporaryParam() noexcept { return m_GameTemporaryParam; }
    [[nodiscard]] const game::MotionParam& motionParam() const noexcept { return m_MotionParam; }
    [[nodiscard]] const game::SEParam& seParam() const noexcept { return m_SEParam; }
    [[nodiscard]] const game::EffectParam& effectParam() const noexcept { return m_EffectParam; }
    [[nodiscard]] const game::TouchParam& touchParam() const noexcept { return m_TouchParam; }
    [[nodiscard]] const game::BootOptionParam& bootOptionParam() const noexcept { return m_BootOptionParam; }
    [[nodiscard]] const game::PowerGaugeParam& powerGaugeParam() const noexcept { return m_PowerGaugeParam; }
    [[nodiscard]] const std::filesystem::path& directory() const noexcept { return m_Directory; }

    // New values in place of the old ones (content::ParameterTuning decides when): whoever
    // points at these objects sees the new values.
    void Replace(game::GameLevelDesignParam value) { m_GameLevelDesignParam = std::move(value); }
    void Replace(game::MotionParam value) { m_MotionParam = std::move(value); }
    void Replace(game::SEParam value) { m_SEParam = std::move(value); }
    void Replace(game::EffectParam value) { m_EffectParam = std::move(value); }
    void Replace(game::TouchParam value) { m_TouchParam = std::move(value); }
    void Replace(game::BootOptionParam value) { m_BootOptionParam = std::move(value); }
    void Replace(game::PowerGaugeParam value) { m_PowerGaugeParam = std::move(value); }

    // What was loaded, one line per file, for the app's self-check.
    [[nodiscard]] std::string Summary() const;

private:
    static std::unique_ptr<ParameterAssets>& SharedSlot();

    std::filesystem::path m_Directory;
    int m_GameLevelDesignParamKeys = 0;
    int m_MotionParamKeys = 0;
    int m_SEParamKeys = 0;
    int m_EffectParamKeys = 0;
    int m_TouchParamKeys = 0;
    int m_BootOptionParamKeys = 0;
    int m_PowerGaugeParamKeys = 0;
    game::GameLevelDesignParam m_GameLevelDesignParam;
    game::MotionParam m_MotionParam;
    game::SEParam m_SEParam;
    game::EffectParam m_EffectParam;
    game::TouchParam m_TouchParam;
    game::BootOptionParam m_BootOptionParam;
    game::PowerGaugeParam m_PowerGaugeParam;
    game::GameTemporaryParam m_GameTemporaryParam;
};

}  // namespace content
