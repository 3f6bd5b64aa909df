// Pins the state a seeded match reaches, so that a change that alters the simulation by mistake
// (an order of updates, a float expression, a random draw more or less) is caught here, with the
// first tick that moved, rather than as a drift in win rates much later.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessProgram.h"
#include "app/ReplayFile.h"
#include "platform/WindowRun.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMatch = "--autoplay=random --level Hard --seed 5 --matches 1";

struct Pin {
    std::int64_t tick;
    std::uint64_t hash;  // the match record and every object's pose after the tick
};

// The state after these ticks (ends of the recording's hashes lines, from the setting screen
// through the throws) and after the tick that finished the match, which comes last.
// To update: see the failure message.
constexpr Pin kPinned[] = {
    {64, 0xe9185830cd4577b6ull},
    {320, 0x396d9bb753ed940full},
    {640, 0xc179be109fe7ba27ull},
    {0, 0x0b935f2b0cdb0fc4ull},  // the match's last tick (962)
};

TEST(DeterminismHashTest, ASeededMatchReachesThePinnedStates) {
    const fs::path folder = testing_support::FreshTempFolder("flipduel-determinism");
    const fs::path recording = folder / "pinned.replay";
    const auto outcome = testing_support::HeadlessProgram::Run(
        folder,
        std::string(kMatch).append(" --record ").append(testing_support::WindowRun::Quoted(recording)));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    std::string error;
    const std::optional<app::ReplayFile> replay = app::ReplayFile::Read(recording, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->matches.size(), 1u);

    std::vector<Pin> now;
    for (const Pin& pin : kPinned) {
        if (pin.tick == 0) {
            now.push_back({replay->matches[0].tick, replay->matches[0].hash});
            continue;
        }
        const auto line = static_cast<std::size_t>(pin.tick / app::ReplayFile::kTicksPerHashLine - 1);
        ASSERT_LT(line, replay->lineHashes.size()) << "the match ended before tick " << pin.tick;
        now.push_back({pin.tick, replay->lineHashes[line].hash});
    }
    std::string table;
    std::string differs;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool last = i + 1 == now.size();
        table += fmt::format("    {{{}, 0x{:016x}ull}},{}\n", last ? 0 : now[i].tick, now[i].hash,
                             last ? fmt::format("  // the match's last tick ({})", now[i].tick) : "");
        const std::uint64_t pinned = kPinned[i].hash;
        if (differs.empty() && now[i].hash != pinned)
            differs = fmt::format("after tick {} the state hash is {:016x}, pinned {:016x}", now[i].tick,
                                  now[i].hash, pinned);
    }
    EXPECT_TRUE(differs.empty())
        << "The seeded match `flipduel --headless " << kMatch
        << "` no longer reaches the pinned states: " << differs << ".\n"
        << "If your change is not meant to alter the simulation, find the first tick that moved: record the "
           "match on the commit before it (add --record before.replay) and replay that file on yours "
           "(--headless --replay before.replay, with --replay-anyway if an asset changed); it names the tick "
           "and "
           "the line of its input.\n"
        << "If it is meant to (physics, poses, the camera's or the characters' transforms, assets, the bot), "
           "replace kPinned in tests/app/DeterminismHashTest.cpp with these lines and say so in the commit "
           "message:\n"
        << table;
    fs::remove_all(folder);
}

}  // namespace
