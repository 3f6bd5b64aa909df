/*
 * Connects the engine to optional JavaScript hooks on the page's Module object, passing pointers
 * into the WebAssembly heap that the scripts read or fill before returning.
 */
#include "engine/platform/web/BrowserPage.h"

#include <emscripten.h>

#include <array>

namespace {

// The page's Module.safeAreaInsets() answers {top, right, bottom, left} in CSS pixels, which are
// SDL's window points in the browser.
EM_JS(void, flipduel_read_safe_area_insets, (double* out), {
    var insets = Module['safeAreaInsets'] ? Module['safeAreaInsets']() : null;
    var names = [ 'top', 'right', 'bottom', 'left' ];
    for (var i = 0; i < 4; ++i) {
        // A side absent from the answer gives NaN here, which the next line turns into 0.
        var value = insets ? Number(insets[names[i]]) : 0;
        // HEAPF64 is indexed in doubles, so the byte address is divided by 8: address 64 starts at
        // element 8.
        HEAPF64[(out >> 3) + i] = isFinite(value) && value > 0 ? value : 0;
    }
});

EM_JS(void, flipduel_show_message, (const char* text), {
    if (Module['showMessage']) Module['showMessage'](UTF8ToString(text));
});

}  // namespace

namespace engine {

SdlWindowBackend::SafeAreaInsets BrowserPage::SafeAreaInsets() {
    std::array<double, 4> insets{};
    flipduel_read_safe_area_insets(insets.data());
    // The indices follow the order of names in the script above.
    return {.top = static_cast<float>(insets[0]),
            .right = static_cast<float>(insets[1]),
            .bottom = static_cast<float>(insets[2]),
            .left = static_cast<float>(insets[3])};
}

void BrowserPage::ShowMessage(const std::string& text) {
    flipduel_show_message(text.c_str());
}

}  // namespace engine
