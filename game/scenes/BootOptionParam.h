#pragma once

#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace game {

// The two entry scenes; each forwards to the options' first scene.
inline constexpr const char* kBootSceneName = "Boot";
inline constexpr const char* kDebugSceneName = "Debug";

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

    // The asset from its JSON document, held to every rule of loading; an invalid one is an
    // engine::AssetError "<file>: <field>: <rule>".
    [[nodiscard]] static BootOptionParam Read(const nlohmann::json& document, const std::string& file);

private:
    std::string m_ReleaseSceneName;  // リリース時のシーン遷移先
    std::string m_DebugSceneName;    // デバッグ時のシーン遷移先
};

// Requests the switch to the options' first scene. Whether a scene answers to the name is checked
// here, when every scene is registered, rather than when the asset loads: tools and tests load
// assets without the game's scenes, and the scene named may be built by a later part of the game.
void ChangeToFirstScene(const BootOptionParam* options);

}  // namespace game
