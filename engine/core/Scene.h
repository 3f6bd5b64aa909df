#pragma once

#include <string>

namespace engine {

// The identity of a loaded scene. Objects belong to the scene that was active when they were
// created, unless they were marked to survive scene switches.
class Scene {
public:
    Scene() = default;
    Scene(std::string name, int loadCount) : m_Name(std::move(name)), m_LoadCount(loadCount) {}

    [[nodiscard]] const std::string& name() const noexcept { return m_Name; }
    [[nodiscard]] bool isLoaded() const noexcept { return m_LoadCount > 0; }
    // Counts scene loads during the run; tells two loads of the same scene apart.
    [[nodiscard]] int loadCount() const noexcept { return m_LoadCount; }

private:
    std::string m_Name;
    int m_LoadCount = 0;
};

}  // namespace engine
