#include "app/HeadlessRun.h"

#include <ostream>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/Application.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/data/SaveDataManager.h"
#include "game/framework/Startup.h"

namespace app {

namespace {

void ReportSaveData(std::ostream& out) {
    game::SaveDataManager* save = game::SaveDataManager::Instance();
    if (save == nullptr || !save->IsSaveDataLoadComplate()) {
        out << "save data: not loaded\n";
        return;
    }
    out << "save data: " << game::SaveDataManager::SaveFilePath().string() << ", "
        << save->SaveData().stage_clear_count << " matches won\n";
}

}  // namespace

int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& err) {
    out << "flipduel " << FLIPDUEL_VERSION << " (headless)\n";
    if (options.seed) engine::Random::InitState(*options.seed);

    // The assets name the content's clips and templates, so the content is registered first.
    engine::Runtime runtime;
    content::RegisterContent();
    const content::ParameterAssets* assets = nullptr;
    try {
        assets = &content::ParameterAssets::Load(options.assetDir);
    } catch (const engine::AssetError& e) {
        err << "flipduel: invalid asset: " << e.what() << "\n";
        return 1;
    }
    std::string summary = assets->Summary();
    if (!summary.empty() && summary.back() != '\n') summary += '\n';
    out << "assets: " << assets->directory().string() << "\n" << summary;

    game::StartupAccess::Initialize();
    ReportSaveData(out);

    for (int frame = 0; frame < options.frames; ++frame) runtime.Tick(engine::Application::tickInterval());
    out << "self-check passed: ran " << options.frames << " frames\n";
    return 0;
}

}  // namespace app
