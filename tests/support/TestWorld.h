#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace testing_support {

// A headless engine for one test: a fresh runtime, a captured debug log and a private,
// empty persistent data folder. Build a scene, step frames, then assert on objects and log lines.
class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    [[nodiscard]] engine::Runtime& runtime() noexcept { return m_Runtime; }
    [[nodiscard]] engine::LogCapture& log() noexcept { return m_Log; }
    [[nodiscard]] const std::filesystem::path& dataDir() const noexcept { return m_DataDir; }

    // Registers a scene and loads it at once (as the end of a frame would).
    void LoadScene(const std::string& name, std::function<void()> builder);
    // Runs frames of the given real frame time.
    void Step(int frames = 1, float frameTime = kFrame);
    // Runs frames until the condition holds or the frame limit passes; true when it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 6000, float frameTime = kFrame);

private:
    std::filesystem::path m_DataDir;
    engine::LogCapture m_Log;
    engine::Runtime m_Runtime;
};

}  // namespace testing_support
