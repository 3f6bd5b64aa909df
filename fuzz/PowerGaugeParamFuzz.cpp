// The power gauge's tables, checked against the shipped rule book.
#include "content/ParameterAssets.h"
#include "fuzz/FuzzSupport.h"

// Reads the fuzzer's bytes as gauge tables against the shipped rules, then requires a table for
// each bottle type and, in each table, a moving cursor for each fixed water volume. Content is
// registered once at startup, before the rules are first asked for.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::RegisterContent();
    static_cast<void>(fuzz_support::ShippedRules());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using content::ParameterAssets;
    const char* file = ParameterAssets::kPowerGaugeParamFile;
    const game::GameLevelDesignParam& rules = fuzz_support::ShippedRules();
    fuzz_support::FuzzAsset(
        file,
        [&] {
            return engine::ReadAsset<game::PowerGaugeParam>(fuzz_support::AsText(data, size), file, rules);
        },
        [&rules](const game::PowerGaugeParam& gauge) {
            // The gauge indexes its tables by the player's bottle type and fixed water volume.
            const auto& tables = gauge.SuccessDatas();
            fuzz_support::Require(tables.size() >= rules.BottleParams().size(),
                                  "a bottle type has no gauge table");
            for (const auto& table : tables) {
                for (std::size_t water = 0; water < rules.WaterParams().size(); ++water) {
                    // Skipped rather than ending the loop, as a fixed volume may follow a random
                    // one. With volumes fixed, random, fixed, entries 0 and 2 are checked, so each
                    // table still needs three entries.
                    if (rules.WaterParams()[water].IsRandom()) continue;
                    fuzz_support::Require(water < table.Waters().size(), "a fixed volume has no gauge entry");
                    fuzz_support::Require(table.Waters()[water].CursorMoveDuration() > 0.0f,
                                          "a gauge entry's cursor does not move");
                }
            }
        });
    return 0;
}
