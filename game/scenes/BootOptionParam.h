#pragma once

#include <string>
#include <utility>

namespace content {
class ParameterAssets;
}

namespace game {

// Where the app goes after boot. Only the asset loader (or a test) fills it.
class BootOptionParam {
public:
    BootOptionParam() = default;
    BootOptionParam(std::string releaseSceneName, std::string debugSceneName)
        : m_ReleaseSceneName(std::move(releaseSceneName)), m_DebugSceneName(std::move(debugSceneName)) {}

    [[nodiscard]] const std::string& ReleaseSceneName() const noexcept { return m_ReleaseSceneName; }
    [[nodiscard]] const std::string& DebugSceneName() const noexcept { return m_DebugSceneName; }
    // Boot always continues to the release scene; the debug name only names the debug entry.
    [[nodiscard]] const std::string& GetFirstSceneTransitionDestination() const noexcept;

private:
    friend class content::ParameterAssets;

    std::string m_ReleaseSceneName;  // リリース時のシーン遷移先
    std::string m_DebugSceneName;    // デバッグ時のシーン遷移先
};

// Requests the switch to the options' first scene. Whether a scene answers to the name is checked
// here, when every scene is registered, rather than when the asset loads: tools and tests load
// assets without the game's scenes, and the scene named may be built by a later part of the game.
void ChangeToFirstScene(const BootOptionParam* options);

}  // namespace game
