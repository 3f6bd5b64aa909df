#include "app/GameStart.h"

#include <ostream>

#include "content/Content.h"
#include "content/ParameterAssets.h"
#include "engine/core/AssetReader.h"
#include "engine/core/SceneManager.h"

namespace app {

bool CreateAutoplayBot(const CommandLine& options, std::optional<AutoplayBot>& bot, std::ostream& err) {
    bot.reset();
    if (options.autoplay.empty()) return true;
    const std::optional<AutoplayBot::Strategy> strategy = AutoplayBot::ParseStrategy(options.autoplay);
    if (!strategy) {
        err << "flipduel: unknown autoplay strategy \"" << options.autoplay << "\"\n";
        return false;
    }
    bot.emplace(*strategy);
    return true;
}

content::ParameterAssets* LoadContent(const CommandLine& options, std::ostream& err) {
    // The assets name the content's clips and templates, so the content is registered first.
    content::RegisterContent();
    try {
        return &content::ParameterAssets::Load(options.assetDir);
    } catch (const engine::AssetError& e) {
        err << "flipduel: invalid asset: " << e.what() << "\n";
        return nullptr;
    }
}

bool LoadStartScene(engine::SceneManager& scenes, const std::string& name, std::ostream& err) {
    if (!scenes.IsRegistered(name)) {
        err << "flipduel: no scene is called \"" << name << "\"\n";
        return false;
    }
    scenes.LoadScene(name);
    return true;
}

}  // namespace app
