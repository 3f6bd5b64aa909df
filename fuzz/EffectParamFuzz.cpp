// The effect table, whose templates are looked up by name.
#include "content/ParameterAssets.h"
#include "content/RegisteredAssetNames.h"
#include "fuzz/FuzzSupport.h"

// libFuzzer calls this once before the first input, so the names are registered by the time a
// table is read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::RegisterContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using content::ParameterAssets;
    const char* file = ParameterAssets::kEffectParamFile;
    fuzz_support::FuzzAsset(
        file,
        [&] {
            return engine::ReadAsset<game::EffectParam>(fuzz_support::AsText(data, size), file,
                                                        content::RegisteredAssetNames{});
        },
        [](const game::EffectParam& effects) {
            // Playing an effect instantiates its template.
            for (const auto& effect : effects.Effects()) {
                // The reader must refuse a table with an unresolved template; one that gets
                // through aborts the run here. A table with no effects passes, since there is
                // nothing to check.
                fuzz_support::Require(static_cast<bool>(effect.Template()),
                                      "an accepted effect has no template");
            }
        });
    return 0;
}
