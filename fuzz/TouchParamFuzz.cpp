// The touch thresholds.
#include "content/ParameterAssets.h"
#include "fuzz/FuzzSupport.h"

// Reads the fuzzer's bytes as touch thresholds and requires the flick time and both axes of the
// flick and swipe ranges to be above zero. A NaN fails these comparisons as well, so it does not
// pass for a positive threshold.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using content::ParameterAssets;
    const char* file = ParameterAssets::kTouchParamFile;
    fuzz_support::FuzzAsset(
        file, [&] { return engine::ReadAsset<game::TouchParam>(fuzz_support::AsText(data, size), file); },
        [](const game::TouchParam& touch) {
            // A zero threshold turns a still finger into a swipe or a flick.
            fuzz_support::Require(touch.FlickMaxTime() > 0.0f && touch.FlickMinRange().x > 0.0f &&
                                      touch.FlickMinRange().y > 0.0f && touch.SwipeMinRange().x > 0.0f &&
                                      touch.SwipeMinRange().y > 0.0f,
                                  "an accepted touch threshold is not positive");
        });
    return 0;
}
