// flipduel: parses the command line, sets up the engine and runs the game.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <spdlog/logger.h>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/data/SaveDataManager.h"

// The browser build has its own front end in place of the window, headless and balance runs.
#ifdef __EMSCRIPTEN__
#include "app/BrowserArguments.h"
#include "app/BrowserRun.h"
#include "app/BrowserSaveStore.h"
#include "engine/platform/web/BrowserPage.h"
#else
#include "app/BalanceRun.h"
#include "app/HeadlessRun.h"
#include "app/ReplaySession.h"
#include "app/WindowedRun.h"
#endif

namespace {

// Matching is exact and case-sensitive; a name other than these three, "warn" included, gives the
// warn level.
spdlog::level::level_enum ToSpdlogLevel(const std::string& name) {
    if (name == "info") return spdlog::level::info;
    if (name == "error") return spdlog::level::err;
    if (name == "off") return spdlog::level::off;
    return spdlog::level::warn;
}

// The return value becomes the process's exit code: 0 once deleted, 1 when the deletion reports an
// error.
int DeleteSaveData() {
    const auto path = game::SaveDataManager::SaveFilePath();
    const game::SaveDataManager::Result result = game::SaveDataManager::DeleteSaveData();
    if (!result) {
        std::cerr << "flipduel: cannot delete the save file " << path << ": " << result.error() << "\n";
        return 1;
    }
    std::cout << "deleted the save data at " << path.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The page hands over its address's query ("?autoplay=perfect&seed=1") as the one argument.
    const std::vector<std::string> args = app::UrlQueryToArguments(argc > 1 ? argv[1] : "");
    if (const std::optional<std::string> refusal = app::RefuseOutsideBrowser(args)) {
        std::cerr << *refusal << "\n";
        return 2;
    }
#else
    const std::vector<std::string> args(argv + 1, argv + argc);
#endif
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
#ifdef __EMSCRIPTEN__
        // Help and the version have no console of their own in a page.
        if (parsed.exitCode == 0) engine::BrowserPage::ShowMessage(parsed.message);
#endif
        return parsed.exitCode;
    }
    app::CommandLine options = *parsed.options;

    engine::Debug::Logger().set_level(ToSpdlogLevel(options.logLevel));
#ifdef __EMSCRIPTEN__
    engine::Application::SetPersistentDataPath(app::kBrowserDataFolder);
    // The page has copied the stored save into the folder; what changes there is stored again.
    app::BrowserSaveStore::Open();
    if (options.deleteSaveData) return DeleteSaveData();
    return app::RunInBrowser(options, std::cout, std::cerr);
#else
    if (options.dataDir) engine::Application::SetPersistentDataPath(*options.dataDir);
    if (options.deleteSaveData) return DeleteSaveData();
    // A replay sets what its recording ran with, the app-events answer among them.
    std::unique_ptr<app::ReplaySession> replay;
    if (options.replay) {
        if (const int code = app::ReplaySession::OpenReplay(options, std::cerr, replay); code != 0)
            return code;
    } else if (options.record) {
        replay = app::ReplaySession::Record(options.record);
    }

    if (options.IsBalanceRun()) return app::RunBalance(options, std::cout, std::cerr);
    if (!options.headless) return app::RunWindowed(options, std::cout, std::cerr, replay.get());
    return app::RunHeadless(options, std::cout, std::cerr, nullptr, replay.get());
#endif
}
