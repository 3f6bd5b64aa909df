#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Runtime;

// Scenes are C++ builder functions registered under their names. LoadScene replaces the current
// scene at the end of the frame: every object not kept across scenes is destroyed, then the
// builder runs and the new objects are awoken.
class SceneManager {
public:
    using Builder = std::function<void()>;

    explicit SceneManager(Runtime& runtime) : m_Runtime(runtime) {}

    void Register(std::string name, Builder builder);
    [[nodiscard]] bool IsRegistered(const std::string& name) const { return m_Builders.contains(name); }
    [[nodiscard]] std::vector<std::string> RegisteredNames() const;

    // Requests a switch to the named scene at the end of this frame; an unknown name is logged
    // as an error and ignored.
    void LoadScene(const std::string& name);
    [[nodiscard]] const Scene& GetActiveScene() const noexcept { return m_Active; }
    [[nodiscard]] bool HasPendingLoad() const noexcept { return m_Pending.has_value(); }

private:
    friend class Runtime;
    // Runs a requested load; the Runtime calls it at the end of the frame.
    void ProcessPendingLoad();

    Runtime& m_Runtime;
    std::map<std::string, Builder, std::less<>> m_Builders;
    std::optional<std::string> m_Pending;
    Scene m_Active;
    int m_LoadCount = 0;
};

}  // namespace engine
