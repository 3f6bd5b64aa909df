// What the first frame of the setting screen pays for its text: the renderer's two fonts opened
// and every label the screen shows rasterised, at the window's default 540 x 960.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/core/Screen.h"
#include "engine/platform/TrueTypeFont.h"
#include "engine/platform/gl/GlTextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace {

using engine::GlTextCache;
using engine::TrueTypeFont;

// The arguments of one Render call, held by value because the game they are read from is gone once
// SettingScreenLabels returns.
struct Label {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    TrueTypeFont::LineAlign align = TrueTypeFont::LineAlign::Left;
};

// The labels as the renderer asks for them: the canvas's scale applied to each font size.
std::vector<Label> SettingScreenLabels() {
    // Set before the game is made, so that the canvas scales read below belong to this resolution.
    engine::Screen::SetResolution(540, 960);
    bench_game::HeadlessGame game;
    game.Open("Boot");
    // An empty list tells the caller that the scene was never reached, and the benchmark is then
    // skipped.
    if (!game.StepUntil([&] { return game.ActiveScene() == "GameSetting"; })) return {};
    game.Step();
    std::vector<engine::Text*> texts;
    game.runtime.FindObjectsOfType(texts);
    std::vector<Label> labels;
    for (const engine::Text* text : texts) {
        const engine::Canvas* canvas = text->canvas();
        if (canvas == nullptr || text->text().empty()) continue;
        // A font size of 56 on a canvas scaled by 0.5 is asked for at 28 pixels. The remainder by
        // 3 drops the row from an alignment counted row by row, so 4 becomes 1; this needs both
        // enums to order their columns alike.
        labels.push_back({text->text(),
                          static_cast<int>(std::lround(static_cast<float>(text->fontSize()) * canvas->scaleFactor())),
                          text->fontStyle() == engine::Text::FontStyle::Bold,
                          static_cast<TrueTypeFont::LineAlign>(static_cast<int>(text->alignment()) % 3)});
    }
    return labels;
}

void BM_SettingScreenText(benchmark::State& state) {
    const std::vector<Label> labels = SettingScreenLabels();
    if (labels.empty()) {
        state.SkipWithError("the setting screen shows no text");
        return;
    }
    long pixels = 0;
    for (auto _ : state) {
        // Opened anew in each iteration, so that opening the fonts is part of the time.
        const TrueTypeFont regular(GlTextCache::kRegularFont);
        const TrueTypeFont bold(GlTextCache::kBoldFont);
        // Starting over here makes the counter the size of one pass, not a sum that grows with the
        // iterations.
        pixels = 0;
        for (const Label& label : labels) {
            const TrueTypeFont::Bitmap bitmap = (label.bold ? bold : regular).Render(label.text, label.pixelSize, label.align);
            pixels += static_cast<long>(bitmap.coverage.size());
            // Keeps the compiler from dropping a rendering whose pixels nobody reads.
            benchmark::DoNotOptimize(bitmap.coverage.data());
        }
    }
    state.counters["labels"] = static_cast<double>(labels.size());
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_SettingScreenText)->Unit(benchmark::kMillisecond);

}  // namespace
