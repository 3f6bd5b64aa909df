#include "engine/core/Application.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

std::optional<std::filesystem::path>& OverridePath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

std::filesystem::path DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') return std::filesystem::path(xdg) / "flipduel";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".local/share/flipduel";
    return std::filesystem::current_path() / "flipduel-data";
}

}  // namespace

float Application::tickInterval() noexcept {
    return 1.0f / static_cast<float>(s_TargetFrameRate > 0 ? s_TargetFrameRate : 60);
}

const std::filesystem::path& Application::persistentDataPath() {
    auto& path = OverridePath();
    if (!path) path = DefaultDataPath();
    return *path;
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
    OverridePath() = std::move(path);
}

void Application::ResetPersistentDataPath() {
    OverridePath().reset();
}

}  // namespace engine
