#pragma once

#include <filesystem>
#include <string>

#include "game/data/GameLevelDesignParam.h"
#include "game/data/GameTemporaryParam.h"
#include "game/data/MotionParam.h"

namespace engine {
class AssetReader;
}

namespace content {

// The shipped parameter assets: the rule book and the motion parameters read from their JSON
// files (keys are the field names; a missing key keeps the construction default), and the match
// record built on that rule book. Every scene component refers to these same instances.
//
// Loading validates what the game relies on; an invalid asset throws engine::AssetError with one
// line "<file>: <field>: <rule>", which stops start-up.
class ParameterAssets {
public:
    static constexpr const char* kGameLevelDesignParamFile = "GameLevelDesignParam.json";
    static constexpr const char* kMotionParamFile = "MotionParam.json";

    // The shipped assets folder of this build.
    [[nodiscard]] static std::filesystem::path DefaultDirectory();

    // The run's one set of assets, loaded from the folder by the first call. Later calls return
    // the same instance: scenes keep references into it, so it is never replaced. Asking for
    // another folder after the first load is a programming error (std::logic_error). Models are
    // resolved by name, so the content's object templates must be registered first.
    static ParameterAssets& Load(const std::filesystem::path& directory = DefaultDirectory());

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
    [[nodiscard]] const std::filesystem::path& directory() const noexcept { return m_Directory; }

    // What was loaded, one line per file, for the app's self-check.
    [[nodiscard]] std::string Summary() const;

private:
    static game::GameLevelDesignParam ReadGameLevelDesignParam(const std::filesystem::path& file,
                                                               int& keyCount);
    static game::MotionParam ReadMotionParam(const std::filesystem::path& file, int& keyCount);
    static void ReadEnemyLevel(engine::AssetReader& reader,
                               game::GameLevelDesignParam::EnemyLevelParam& level);
    static void ReadBottle(engine::AssetReader& reader, game::GameLevelDesignParam::BottleParam& bottle);
    static void ReadWaterVolume(engine::AssetReader& reader,
                                game::GameLevelDesignParam::WaterVolumeParam& water);
    static void ReadNeedPower(engine::AssetReader& reader,
                              game::GameLevelDesignParam::WaterVolumeParam::NeedPower& power);
    static void Validate(engine::AssetReader& reader, const game::GameLevelDesignParam& param);

    std::filesystem::path m_Directory;
    int m_GameLevelDesignParamKeys = 0;
    int m_MotionParamKeys = 0;
    game::GameLevelDesignParam m_GameLevelDesignParam;
    game::MotionParam m_MotionParam;
    game::GameTemporaryParam m_GameTemporaryParam;
};

}  // namespace content
