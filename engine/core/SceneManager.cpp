/*
 * Keeps scene builders by name and at most one requested load, which waits until the Runtime's
 * end-of-frame flush unloads the old scene and runs the builder.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace engine {

void SceneManager::Register(std::string name, Builder builder) {
    m_Builders[std::move(name)] = std::move(builder);
}

std::vector<std::string> SceneManager::RegisteredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : m_Builders) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!m_Builders.contains(name)) {
        Debug::LogError("Scene '{}' is not registered; the load is ignored", name);
        return;
    }
    // A second request before the flush replaces the first.
    m_Pending = name;
}

void SceneManager::ProcessPendingLoad() {
    if (!m_Pending) return;
    const std::string name = std::move(*m_Pending);
    // Cleared before any callback runs, so a LoadScene called during the unload or by the builder
    // is kept for the next flush.
    m_Pending.reset();
    m_Runtime.UnloadSceneObjects();
    m_Active = Scene(name, ++m_LoadCount);
    Debug::Log("Scene loaded: {}", name);
    const Builder builder = m_Builders.at(name);  // a copy: the builder may register scenes
    Runtime::ConstructionScope scope(m_Runtime);
    builder();
}

}  // namespace engine
