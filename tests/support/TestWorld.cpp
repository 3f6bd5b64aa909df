/*
 * Wraps the engine for one test: the constructor points process-wide engine settings at known
 * values, the scene and step methods drive the runtime, and the destructor undoes the data path
 * and deletes the folder.
 */
#include "support/TestWorld.h"

#include <unistd.h>
#include <atomic>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace testing_support {

namespace {

std::filesystem::path FreshDataDir() {
    // The process id keeps parallel runs apart; the counter keeps worlds within one process apart.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("flipduel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TestWorld::TestWorld() : m_DataDir(FreshDataDir()) {
    engine::Application::SetPersistentDataPath(m_DataDir);
    engine::Application::SetTargetFrameRate(-1);
    engine::Time::SetTimeScale(1.0f);
    // Input and the screen are process-wide, like the device they stand for.
    engine::Input::Reset();
    engine::Screen::Reset();
}

TestWorld::~TestWorld() {
    // Runs while the runtime and the log still exist, as members are destroyed after this body.
    engine::Resources::Clear();
    engine::Application::ResetPersistentDataPath();
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_DataDir, ignored);
}

void TestWorld::LoadScene(const std::string& name, std::function<void()> builder) {
    m_Runtime.sceneManager().Register(name, std::move(builder));
    m_Runtime.sceneManager().LoadScene(name);
    m_Runtime.FlushEndOfFrame();
}

void TestWorld::Step(int frames, float frameTime) {
    for (int i = 0; i < frames; ++i) m_Runtime.Tick(frameTime);
}

bool TestWorld::StepUntil(const std::function<bool()>& condition, int maxFrames, float frameTime) {
    // With maxFrames 3 the condition is checked up to four times: before each tick and after the
    // last.
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        m_Runtime.Tick(frameTime);
    }
    return condition();
}

}  // namespace testing_support
