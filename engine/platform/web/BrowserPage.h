#pragma once

#include <string>

#include "engine/platform/SdlWindowBackend.h"

namespace engine {

// What the browser build asks of the page it runs in (app/web/index.html): the display's
// cut-outs, as the page reads CSS's env(safe-area-inset-*) from a probe element, and a message
// shown over the game, for a start that fails. Where the page has no such hook, nothing is read
// (insets of 0) or shown.
class BrowserPage {
public:
    BrowserPage() = delete;

    [[nodiscard]] static SdlWindowBackend::SafeAreaInsets SafeAreaInsets();
    static void ShowMessage(const std::string& text);
};

}  // namespace engine
