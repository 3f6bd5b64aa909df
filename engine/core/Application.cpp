/*
 * Works out the tick length and the data folder from the current world's settings, computing the
 * default folder only when it is first asked for.
 */
#include "engine/core/Application.h"

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored, and the search falls through to HOME.
    if (xdg != nullptr && *xdg == '/') return std::filesystem::path(xdg) / "flipduel";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local/share/flipduel";
    return std::filesystem::current_path() / "flipduel-data";
}

}  // namespace

float Application::tickInterval() noexcept {
    const int rate = targetFrameRate();
    // Zero and negative rates, the initial -1 included, count as unset.
    return 1.0f / static_cast<float>(rate > 0 ? rate : 60);
}

const std::filesystem::path& Application::persistentDataPath() {
    auto& path = Now().persistentDataPath;
    // The result is stored, so later changes to the environment have no effect until a reset.
    if (!path) path = DefaultDataPath();
    return *path;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    Now().persistentDataPath = std::move(path);
}

void Application::ResetPersistentDataPath() {
    Now().persistentDataPath.reset();
}

}  // namespace engine
