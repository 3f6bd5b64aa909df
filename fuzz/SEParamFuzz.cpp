// The sound effect table, whose clips are looked up by name.
#include "content/ParameterAssets.h"
#include "content/RegisteredAssetNames.h"
#include "fuzz/FuzzSupport.h"

// Reads the fuzzer's bytes as a sound effect table, handing the reader the registered asset names
// along with the text. Content is registered once at startup, before the first input is read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::RegisterContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using content::ParameterAssets;
    const char* file = ParameterAssets::kSEParamFile;
    fuzz_support::FuzzAsset(file, [&] {
        return engine::ReadAsset<game::SEParam>(fuzz_support::AsText(data, size), file,
                                                content::RegisteredAssetNames{});
    });
    return 0;
}
