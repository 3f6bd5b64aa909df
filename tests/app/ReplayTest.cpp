// Recordings and replays through the real program: assets are loaded once per process, so each
// run is a process of its own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/HeadlessProgram.h"
#include "app/ReplayFile.h"
#include "platform/WindowRun.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing_support::FreshTempFolder;
using testing_support::ReadFile;
using testing_support::WriteFile;

using Outcome = testing_support::HeadlessProgram::Outcome;
using testing_support::ReplayHashLines;
using testing_support::WindowRun;

// One recorded random-bot match (Hard, so that it is short) in a folder of its own, with a
// copy of the shipped assets to change.
class ReplayTest : public ::testing::Test {
protected:
    static constexpr const char* kMatch = "--autoplay=random --level Hard --seed 5 --matches 1";

    void SetUp() override {
        m_Folder = FreshTempFolder("flipduel-replay");
        fs::copy(FLIPDUEL_ASSET_DIR, m_Folder / "assets", fs::copy_options::recursive);
        m_Recorded = testing_support::HeadlessProgram::Run(
            m_Folder, std::string(kMatch) + " --assets " + WindowRun::Quoted(assets()) + " --record " +
                          WindowRun::Quoted(recording()));
        ASSERT_EQ(m_Recorded.exitCode, 0) << m_Recorded.err;
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    [[nodiscard]] fs::path assets() const { return m_Folder / "assets"; }
    [[nodiscard]] fs::path recording() const { return m_Folder / "match.replay"; }
    [[nodiscard]] Outcome Replay(const fs::path& file, const std::string& more = "") const {
        return testing_support::HeadlessProgram::Run(
            m_Folder,
            "--assets " + WindowRun::Quoted(assets()) + " --replay " + WindowRun::Quoted(file) + more);
    }
    // The recording with one line replaced by what `edit` makes of it (lines count from 1).
    [[nodiscard]] fs::path Edited(int lineNumber,
                                  const std::function<std::string(const std::string&)>& edit) const {
        std::string text = ReadFile(recording());
        std::size_t begin = 0;
        for (int n = 1; n < lineNumber; ++n) begin = text.find('\n', begin) + 1;
        const std::size_t end = text.find('\n', begin);
        text.replace(begin, end - begin, edit(text.substr(begin, end - begin)));
        const fs::path file = m_Folder / "edited.replay";
        WriteFile(file, text);
        return file;
    }

    fs::path m_Folder;
    Outcome m_Recorded;
};

TEST_F(ReplayTest, ARecordedMatchReplaysWithTheSameHashes) {
    const std::vector<std::string> recorded = ReplayHashLines(m_Recorded.out);
    ASSERT_EQ(recorded.size(), 2u) << m_Recorded.out;
    EXPECT_THAT(m_Recorded.out, HasSubstr("recorded: " + recording().string()));
    // A small file: a minute of play is some tens of kilobytes.
    EXPECT_LT(fs::file_size(recording()), 64u * 1024u);

    const std::vector<std::string> dataBefore = testing_support::FolderEntries(m_Folder / "data");
    const Outcome replayed = Replay(recording());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(ReplayHashLines(replayed.out), recorded);
    EXPECT_THAT(replayed.out, HasSubstr("replay: the same state as recorded after each of "));
    // The match line itself comes out the same, though no bot played.
    const std::regex matchLine(R"(match 1: [^\n]*\n)");
    std::smatch a;
    std::smatch b;
    ASSERT_TRUE(std::regex_search(m_Recorded.out, a, matchLine));
    ASSERT_TRUE(std::regex_search(replayed.out, b, matchLine));
    EXPECT_EQ(a.str(), b.str());
    // The player's data folder is left as the recording left it: the replay plays in one of its own.
    EXPECT_EQ(testing_support::FolderEntries(m_Folder / "data"), dataBefore);
}

// A replay is only worth its name on the assets it was made with; a byte changed that changes no
// value is still refused, and --replay-anyway then plays the same match.
// --hash-every writes the hashes a recording keeps, so that two builds can be compared by their
// output alone (the browser's page writes no files).
TEST_F(ReplayTest, TheHashTraceWritesTheRecordedStates) {
    const Outcome traced = testing_support::HeadlessProgram::Run(
        m_Folder, std::string(kMatch) + " --assets " + WindowRun::Quoted(assets()) + " --hash-every " +
                      std::to_string(app::ReplayFile::kTicksPerHashLine));
    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    std::string error;
    const std::optional<app::ReplayFile> replay = app::ReplayFile::Read(recording(), error);
    ASSERT_TRUE(replay) << error;
    std::vector<std::string> expected;
    for (const app::ReplayFile::Mark& mark : replay->lineHashes) {
        // The file's last line holds the rest of the ticks, fewer than a full line.
        if (mark.tick % app::ReplayFile::kTicksPerHashLine == 0)
            expected.push_back(fmt::format("tick {} hash {:016x}", mark.tick, mark.hash));
    }
    ASSERT_GT(expected.size(), 5u);
    // The trace's lines, and the match line that it leaves as it was.
    std::vector<std::string> lines;
    std::string matchLine;
    const std::regex trace("^tick [0-9]+ hash [0-9a-f]{16}$");
    std::istringstream out(traced.out);
    for (std::string line; std::getline(out, line);) {
        if (std::regex_match(line, trace)) lines.push_back(line);
        if (line.starts_with("match 1:")) matchLine = line;
    }
    EXPECT_EQ(lines, expected);
    ASSERT_FALSE(matchLine.empty()) << traced.out;
    EXPECT_THAT(m_Recorded.out, HasSubstr(matchLine + "\n"));
}

TEST_F(ReplayTest, AReplayOnChangedAssetsIsRefusedUnlessAskedAnyway) {
    const fs::path rules = assets() / "GameLevelDesignParam.json";
    WriteFile(rules, ReadFile(rules) + "\n");
    const Outcome refused = Replay(recording());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_THAT(refused.err,
                ::testing::MatchesRegex(
                    "flipduel: .*match\\.replay:[0-9]+: the asset GameLevelDesignParam\\.json differs from "
                    "the recording's \\(hash [0-9a-f]{16}, recorded [0-9a-f]{16}\\); --replay-anyway "
                    "plays it regardless\n"));
    EXPECT_EQ(refused.out, "");

    const Outcome anyway = Replay(recording(), " --replay-anyway");
    EXPECT_EQ(anyway.exitCode, 0) << anyway.err;
    EXPECT_THAT(anyway.err, HasSubstr("GameLevelDesignParam.json differs from the recording's"));
    EXPECT_EQ(ReplayHashLines(anyway.out), ReplayHashLines(m_Recorded.out));
}

// The first throw's release moved one tick earlier: the cursor stops a tick sooner, and the
// replay names that tick, the hashes line that holds it and the line of its input.
TEST_F(ReplayTest, AnEditedInputEventFailsAtItsTick) {
    std::string error;
    const std::optional<app::ReplayFile> replay = app::ReplayFile::Read(recording(), error);
    ASSERT_TRUE(replay) << error;
    using Kind = app::ReplayFile::Event::Kind;
    // A tap is down for one tick; a throw's press is held for several, with the swipe between.
    const app::ReplayFile::Event* press = nullptr;
    const app::ReplayFile::Event* release = nullptr;
    for (const app::ReplayFile::Event& e : replay->events) {
        if (e.kind != Kind::Button) continue;
        if (e.value) {
            press = &e;
        } else if (press != nullptr && e.tick - press->tick >= 3) {
            release = &e;
            break;
        }
    }
    ASSERT_NE(release, nullptr) << "no throw in the recording";
    const std::int64_t earlier = release->tick - 1;
    const fs::path edited = Edited(release->line, [&](const std::string& line) {
        return std::to_string(earlier) + line.substr(line.find(' '));
    });

    const Outcome outcome = Replay(edited);
    EXPECT_EQ(outcome.exitCode, 2);
    const int hashesLine = replay->lineHashes[static_cast<std::size_t>((earlier - 1) / 64)].line;
    EXPECT_EQ(outcome.err, "flipduel: " + edited.string() + ":" + std::to_string(hashesLine) + ": tick " +
                               std::to_string(earlier) +
                               ": the state differs from the recording (its input from line " +
                               std::to_string(release->line) +
                               "); the simulation or the file changed since it was recorded\n");
}

// A new version of an asset during the run (hot reload) is part of what the recording keeps: the
// replay starts from the text the run started with and applies the new one at the same tick,
// whatever the file holds by then. Without those lines the replay would differ.
TEST_F(ReplayTest, AnAssetReloadedDuringTheRunReplaysFromTheRecording) {
    const fs::path file = m_Folder / "reload.replay";
    const fs::path out = m_Folder / "reload-out.txt";
    // Line-buffered, so that the test sees the first match end and changes the asset mid-run.
    const std::string command =
        "stdbuf -oL " + WindowRun::Quoted(FLIPDUEL_EXECUTABLE) +
        " --headless --autoplay=random --seed 3 --frames 12000 --watch-assets --assets " +
        WindowRun::Quoted(assets()) + " --data-dir " + WindowRun::Quoted(m_Folder / "data") + " --record " +
        WindowRun::Quoted(file) + " > " + WindowRun::Quoted(out) + " 2>&1 &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto waitFor = [&](const std::string& text) {
        for (int i = 0; i < 12000 && ReadFile(out).find(text) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadFile(out).find(text) != std::string::npos;
    };
    ASSERT_TRUE(waitFor("match 1: ")) << ReadFile(out);
    const fs::path motion = assets() / "MotionParam.json";
    std::string changed = ReadFile(motion);
    // The countdown of the next match grows larger.
    const std::string scale = "\"m_CountdownMaxScale\": 1.2,";
    ASSERT_NE(changed.find(scale), std::string::npos);
    changed.replace(changed.find(scale), scale.size(), "\"m_CountdownMaxScale\": 1.5,");
    WriteFile(motion, changed);
    ASSERT_TRUE(waitFor("recorded: ")) << ReadFile(out);

    std::string error;
    const std::optional<app::ReplayFile> replay = app::ReplayFile::Read(file, error);
    ASSERT_TRUE(replay) << error;
    ASSERT_EQ(replay->startTexts.size(), 1u) << "the change came too late to be applied";
    EXPECT_EQ(replay->startTexts[0].name, "MotionParam.json");
    const auto applied = std::find_if(replay->events.begin(), replay->events.end(), [](const auto& e) {
        return e.kind == app::ReplayFile::Event::Kind::Asset;
    });
    ASSERT_NE(applied, replay->events.end());
    EXPECT_EQ(applied->text, changed);

    const Outcome replayed = Replay(file);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(ReplayHashLines(replayed.out), ReplayHashLines(ReadFile(out)));

    std::string text = ReadFile(file);
    const std::string line = " asset MotionParam.json ";
    const std::size_t at = text.find(line);
    const std::size_t begin = text.rfind('\n', at) + 1;
    text.erase(begin, text.find('\n', at) + 1 - begin);
    const fs::path without = m_Folder / "without.replay";
    WriteFile(without, text);
    const Outcome differs = Replay(without);
    EXPECT_EQ(differs.exitCode, 2);
    EXPECT_THAT(differs.err, HasSubstr("the state differs from the recording"));
}

// Files that are no replay, or no longer one: one line naming the file, the line and the fault,
// and exit 2 before anything runs.
TEST_F(ReplayTest, ABadReplayFileIsNamedWithItsLineAndRefused) {
    const std::string text = ReadFile(recording());
    const auto lineAt = [&](std::size_t position) {
        return 1 + static_cast<int>(
                       std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
    };
    const auto replaced = [&](std::size_t at, std::size_t count, const std::string& with) {
        std::string t = text;
        t.replace(at, count, with);
        return t;
    };
    const std::size_t firstHashes = text.find("\nhashes 1 ") + 1;
    const std::size_t end = text.find("\nend ") + 1;
    const std::size_t button = text.find(" button ");
    const std::size_t touchpath = text.find("\ntouchpath ") + 1;
    const std::size_t secondHashes = text.find("\nhashes 65 ") + 1;
    const std::size_t thirdHashes = text.find("\nhashes 129 ") + 1;
    const struct {
        const char* fault;
        std::string text;
        int line;
        std::string says;
    } rows[] = {
        {"not a replay", "{\"stage_clear_count\":0}\n", 1,
         "not a flipduel replay (its first line must be \"flipduel-replay 1\")"},
        {"another format", replaced(0, 17, "flipduel-replay 2"), 1,
         "not a flipduel replay (its first line must be \"flipduel-replay 1\")"},
        {"another game's version",
         replaced(text.find("version ") + 8, text.find('\n', 18) - text.find("version ") - 8, "9.9.9"), 2,
         "recorded by flipduel 9.9.9, this is flipduel "},
        {"a header line missing", replaced(touchpath, text.find('\n', touchpath) + 1 - touchpath, ""),
         lineAt(touchpath), "expected the touchpath line, got \"save\""},
        {"cut short before its end", text.substr(0, end), lineAt(end),
         "the file ends before its end line (cut short?)"},
        {"cut inside its last line", text.substr(0, text.size() - 3), lineAt(end),
         "the last line has no line end (the file was cut short?)"},
        {"an unknown input event", replaced(button, 8, " buttom "), lineAt(button),
         "unknown input event \"buttom\" (touches, mouse, button, touchpath, random, timescale, screen or "
         "asset)"},
        {"a button held as 2", replaced(text.find('\n', button) - 1, 1, "2"), lineAt(button),
         "expected held (0 or 1), got 2"},
        {"a tick's hash changed", replaced(firstHashes + 9, 4, "zzzz"), lineAt(firstHashes),
         "tick 1's hash \"zzzz\" is not 4 hex digits"},
        {"a line's hash changed",
         replaced(text.find(' ', firstHashes + 9) + 1, 1,
                  text[text.find(' ', firstHashes + 9) + 1] == '0' ? "1" : "0"),
         lineAt(firstHashes), "the line's hash does not match tick 64's"},
        {"a hashes line left out",
         replaced(secondHashes, text.find('\n', secondHashes) + 1 - secondHashes, ""),
         lineAt(thirdHashes) - 1, "hashes from tick 129, but the last line ended at tick 64"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fault);
        const fs::path file = m_Folder / "bad.replay";
        WriteFile(file, row.text);
        const Outcome outcome = Replay(file);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_THAT(outcome.err, ::testing::StartsWith("flipduel: " + file.string() + ":" +
                                                       std::to_string(row.line) + ": " + row.says));
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    const Outcome missing = Replay(m_Folder / "nowhere.replay");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.err, "flipduel: " + (m_Folder / "nowhere.replay").string() + ": no such replay file\n");
}

}  // namespace
