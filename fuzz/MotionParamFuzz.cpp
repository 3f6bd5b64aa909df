// The motion parameters: durations and wobble curves.
#include "content/ParameterAssets.h"
#include "fuzz/FuzzSupport.h"

// Reads the fuzzer's bytes as a motion parameter asset, with no check of its own on what the
// parsed values hold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using content::ParameterAssets;
    const char* file = ParameterAssets::kMotionParamFile;
    fuzz_support::FuzzAsset(
        file, [&] { return engine::ReadAsset<game::MotionParam>(fuzz_support::AsText(data, size), file); });
    return 0;
}
