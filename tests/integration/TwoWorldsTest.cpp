/*
 * Plays two seeded headless games one after the other, then the same two at once on separate
 * threads, and requires each seed to print the same text both times. A game keeps its output and
 * exit code in its own object, so the threads share only the start latch.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <latch>
#include <sstream>
#include <string>
#include <thread>

#include "app/HeadlessRun.h"
#include "engine/core/Application.h"

namespace {

// One headless game: its seed, its own data folder, and what it printed.
struct Game {
    std::uint64_t seed = 0;
    std::filesystem::path dataDir;
    int exitCode = -1;
    std::string out;
    std::string err;

    void Play() {
        // The lone and the threaded run of a seed use the same folder, so it is emptied first;
        // files left by the earlier run could change the later one's output.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        app::CommandLine options;
        options.headless = true;
        options.assetDir = FLIPDUEL_ASSET_DIR;
        options.autoplay = "random";
        options.matches = 2;
        options.seed = seed;
        engine::Application::SetPersistentDataPath(dataDir);  // this thread's, for its worlds
        std::ostringstream printed;
        std::ostringstream problems;
        exitCode = app::RunHeadless(options, printed, problems);
        out = printed.str();
        err = problems.str();
    }
};

Game MakeGame(std::uint64_t seed) {
    Game game;
    game.seed = seed;
    // Process id and seed both go into the name: seeds 3 and 11 get separate folders, and so do
    // two test processes running at once.
    game.dataDir = std::filesystem::temp_directory_path() /
                   ("flipduel-two-worlds-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    return game;
}

TEST(TwoWorldsTest, TwoGamesOnTwoThreadsEachPlayAsTheyDoAlone) {
    // Seeds whose matches differ, so a world reading the other's clock, dice or record shows.
    std::array<Game, 2> alone = {MakeGame(3), MakeGame(11)};
    for (Game& game : alone) game.Play();
    for (const Game& game : alone) ASSERT_EQ(game.exitCode, 0) << game.err;
    // If both seeds printed the same text, the comparison below could not reveal swapped games.
    ASSERT_NE(alone[0].out, alone[1].out);

    std::array<Game, 2> together = {MakeGame(3), MakeGame(11)};
    std::latch start(2);
    {
        // Neither game starts until both threads reach the latch, so they overlap; leaving this
        // block joins both before their results are read.
        std::jthread first([&] {
            start.arrive_and_wait();
            together[0].Play();
        });
        std::jthread second([&] {
            start.arrive_and_wait();
            together[1].Play();
        });
    }
    for (std::size_t i = 0; i < together.size(); ++i) {
        SCOPED_TRACE("seed " + std::to_string(together[i].seed));
        EXPECT_EQ(together[i].exitCode, 0) << together[i].err;
        EXPECT_EQ(together[i].out, alone[i].out) << "the matches, the frames and the saved wins alike";
        std::filesystem::remove_all(together[i].dataDir);
    }
}

}  // namespace
