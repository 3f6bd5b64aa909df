#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "GlTestWindow.h"
#include "engine/core/LogCapture.h"
#include "engine/platform/AsyncAudioBackend.h"

namespace {

namespace fs = std::filesystem;

// SDL picks its audio driver from the environment when audio starts; each test sets its own.
class AsyncAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend's contract: SDL video is up before it, as the app's window is.
        if (gl_testing::Window() == nullptr) GTEST_SKIP() << "no display";
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
};

std::vector<float> ReadFloats(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// Nothing touches SDL audio until asked; a play opens the device, waits for it and is heard
// (SDL's disk driver writes what the device is given); closing stops SDL audio again.
TEST_F(AsyncAudioBackendTest, OpensOnlyWhenAskedAndPlaysWhatItIsGiven) {
    const fs::path file =
        fs::temp_directory_path() / ("flipduel-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        engine::AsyncAudioBackend audio;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(audio.isSettled());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "opened before anyone asked";

        // A tenth of a second at half scale: the device resamples it to its own rate.
        const auto clip = engine::AudioClip::FromSamples("tone", 22050, std::vector<float>(2205, 0.5f));
        audio.Play(clip, 1.0f);
        ASSERT_NE(audio.device(), nullptr);
        EXPECT_TRUE(audio.isSettled());
        EXPECT_EQ(audio.device()->driverName(), "disk");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the backend left SDL audio running";

    const std::vector<float> written = ReadFloats(file);
    fs::remove(file);
    const auto loud =
        std::count_if(written.begin(), written.end(), [](float s) { return std::fabs(s - 0.5f) < 0.01f; });
    // A tenth of a second of stereo at 44.1 kHz, give or take the resampler's edges.
    EXPECT_NEAR(static_cast<double>(loud), 8820.0, 200.0) << "of " << written.size() << " samples written";
    EXPECT_TRUE(std::all_of(written.end() - 100, written.end(), [](float s) { return s == 0.0f; }))
        << "the sound does not end";
}

// Without any driver that works, the game stays silent: plays are dropped, and the reason is
// logged once, on the caller's thread.
TEST_F(AsyncAudioBackendTest, WithoutAnyDeviceSoundsAreDroppedAndTheReasonLogged) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    {
        engine::AsyncAudioBackend audio;
        const auto clip = engine::AudioClip::FromSamples("tone", 22050, std::vector<float>(100, 0.5f));
        audio.Play(clip, 1.0f);
        audio.Play(clip, 1.0f);
        EXPECT_EQ(audio.device(), nullptr);
        EXPECT_TRUE(audio.isSettled());
    }
    EXPECT_EQ(log.CountContaining("Cannot open audio"), 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
