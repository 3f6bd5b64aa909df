// The rule book.
#include "content/ParameterAssets.h"
#include "content/RegisteredAssetNames.h"
#include "fuzz/FuzzSupport.h"

// Runs once before the first input, so that the asset names the rule book refers to can be
// resolved.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::RegisterContent();
    return 0;
}

// A refused input only has its message checked; the rules below apply to a rule book the reader
// accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using content::ParameterAssets;
    using fuzz_support::Require;
    const char* file = ParameterAssets::kGameLevelDesignParamFile;
    fuzz_support::FuzzAsset(
        file,
        [&] {
            return engine::ReadAsset<game::GameLevelDesignParam>(fuzz_support::AsText(data, size), file,
                                                                 content::RegisteredAssetNames{});
        },
        [](const game::GameLevelDesignParam& rules) {
            // The setting screen and the match index these lists without checking.
            Require(
                !rules.EnemyLevels().empty() && !rules.BottleParams().empty() && !rules.WaterParams().empty(),
                "an accepted rule book has an empty list");
            // With both leads at least 1 and in order, the subtraction in the next check can
            // neither go negative nor overflow. A difference of 999, which is 1000 leads, still
            // passes.
            Require(rules.NeedWinSuccessMin() >= 1 && rules.NeedWinSuccessMax() >= rules.NeedWinSuccessMin(),
                    "an accepted rule book has no valid lead");
            // The setting screen lists every lead, one by one.
            Require(rules.NeedWinSuccessMax() - rules.NeedWinSuccessMin() < 1000,
                    "an accepted rule book has more leads than a list can show");
            bool hasFixed = false;
            for (const auto& water : rules.WaterParams()) {
                // Random entries are exempt from the power table checks and do not count as a
                // fixed volume.
                if (water.IsRandom()) continue;
                hasFixed = true;
                // Each fixed volume needs exactly one power table per bottle: with three bottles,
                // two or four tables are both a finding.
                Require(water.NeedPowers().size() == rules.BottleParams().size(),
                        "a fixed volume lacks a power table for a bottle");
                // All five power lists must have an entry in every table; a single empty one fails
                // the whole rule book.
                for (const auto& need : water.NeedPowers()) {
                    Require(!need.SuccessPowers().empty() && !need.ReversSuccessPowers().empty() &&
                                !need.WarningPowers().empty() && !need.ReversWarningPowers().empty() &&
                                !need.FailurePowers().empty(),
                            "a power table has an empty list");
                }
            }
            // Without this, a rule book of random entries alone would pass, as the loop skips them
            // all.
            Require(hasFixed, "an accepted rule book has no fixed volume");
        });
    return 0;
}
