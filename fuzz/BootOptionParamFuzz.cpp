// The boot options: which scene follows boot.
#include "content/ParameterAssets.h"
#include "fuzz/FuzzSupport.h"

// Unlike the other readers here, this one is given no asset names, and no content is registered
// first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using content::ParameterAssets;
    const char* file = ParameterAssets::kBootOptionParamFile;
    fuzz_support::FuzzAsset(
        file,
        [&] { return engine::ReadAsset<game::BootOptionParam>(fuzz_support::AsText(data, size), file); },
        [](const game::BootOptionParam& boot) {
            // Checks only that the name is not empty, not that such a scene exists.
            fuzz_support::Require(!boot.ReleaseSceneName().empty(), "an accepted boot names no scene");
        });
    return 0;
}
