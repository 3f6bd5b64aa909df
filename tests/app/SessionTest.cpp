// The session every front end drives: one tick per Step from the run's one input source, and
// the same run however a front end batches its steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReplaySession.h"
#include "app/Session.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using app::Session;

// A run's own data folder, given back when the test ends.
class DataFolder {
public:
    // The persistent data path becomes a subfolder, so files the tests put straight under path(),
    // such as a saved replay, stay apart from the run's own data and still go with the folder.
    explicit DataFolder(const std::string& name) : m_Path(testing_support::FreshTempFolder(name)) {
        engine::Application::SetPersistentDataPath(m_Path / "data");
    }
    // The application is pointed away from the folder before the folder is deleted. Tests declare
    // this object ahead of their Session, so the session is destroyed first, while its data path
    // still stands.
    ~DataFolder() {
        engine::Application::ResetPersistentDataPath();
        fs::remove_all(m_Path);
    }
    // A copy's destructor would reset the path and delete the folder while the other object still
    // counted on both.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    [[nodiscard]] const fs::path& path() const noexcept { return m_Path; }

private:
    fs::path m_Path;
};

// The seed is fixed so that two runs with the same options can be compared. Callers pass 0 frames
// where the end is to come from a match count or a recording instead.
app::CommandLine Options(const std::string& autoplay, int frames, int matches = 0) {
    app::CommandLine options;
    options.headless = true;
    options.assetDir = FLIPDUEL_ASSET_DIR;
    options.seed = 1;
    options.autoplay = autoplay;
    options.frames = frames;
    options.matches = matches;
    return options;
}

// Steps to the end, checking that each Step is one tick, and then that a stopped run stays put.
void StepToTheEnd(Session& session) {
    // A failed ASSERT here leaves only this helper, not the test that called it, so the caller's
    // own checks still run afterwards.
    while (session.Running()) {
        const std::int64_t frame = engine::Time::frameCount();
        const std::int64_t ticks = session.ticks();
        session.Step();
        ASSERT_EQ(engine::Time::frameCount(), frame + 1);
        ASSERT_EQ(session.ticks(), ticks + 1);
    }
    const std::int64_t frame = engine::Time::frameCount();
    session.Step();
    EXPECT_EQ(engine::Time::frameCount(), frame) << "a stopped run ran a tick";
}

TEST(SessionTest, EachStepIsOneTickFedByTheRunsOneInputSource) {
    struct Case {
        const char* name;
        const char* autoplay;
        bool deviceFed;  // on every tick, or on none
    };
    const Case cases[] = {
        {"nothing else drives the run: the device's input", "", true},
        {"the bot's touches replace the device's", "random", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the second run finds nothing the first one left.
        const DataFolder data("flipduel-session-input");
        const app::CommandLine options = Options(c.autoplay, 90);
        std::ostringstream out;
        std::ostringstream err;
        Session session(options, out, err);
        int fed = 0;
        ASSERT_EQ(session.Start({.deviceInput = [&fed] { ++fed; }}), 0) << err.str();
        StepToTheEnd(session);
        EXPECT_EQ(session.end(), Session::End::Frames);
        EXPECT_EQ(session.ticks(), 90);
        // The exact count also covers the extra Step made after the end: had that one asked the
        // device, the first case would give 91.
        EXPECT_EQ(fed, c.deviceFed ? 90 : 0);
        EXPECT_EQ(session.Finish(), 0) << err.str();
    }
}

TEST(SessionTest, AReplayFeedsItsRecordingAloneAndStopsWithIt) {
    const DataFolder data("flipduel-session-replay");
    // The recording run lives inside this lambda so that its session is gone before the replay's
    // begins. The lambda returns a value, which rules out ASSERT; a failed save comes back as an
    // empty path and is caught below.
    const fs::path file = [&] {
        const app::CommandLine options = Options("random", 150);
        std::ostringstream out;
        std::ostringstream err;
        const std::unique_ptr<app::ReplaySession> recording = app::ReplaySession::Record(std::nullopt);
        Session session(options, out, err);
        EXPECT_EQ(session.Start({.replay = recording.get()}), 0) << err.str();
        StepToTheEnd(session);
        std::string error;
        const std::optional<fs::path> saved = recording->SaveLastMatch(data.path(), error);
        EXPECT_TRUE(saved) << error;
        EXPECT_EQ(session.Finish(), 0) << err.str();
        return saved.value_or(fs::path());
    }();
    ASSERT_FALSE(file.empty());

    // No bot, frame limit or seed is given, so the 150 ticks checked below can only come from the
    // recording.
    app::CommandLine options = Options("", 0);
    options.seed.reset();
    options.replay = file.string();
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<app::ReplaySession> replay;
    ASSERT_EQ(app::ReplaySession::OpenReplay(options, err, replay), 0) << err.str();
    Session session(options, out, err);
    int fed = 0;
    // A device callback is handed over along with the replay on purpose: the count staying at 0
    // shows that the replay shuts it out.
    ASSERT_EQ(session.Start({.replay = replay.get(), .deviceInput = [&fed] { ++fed; }}), 0) << err.str();
    StepToTheEnd(session);
    EXPECT_EQ(session.end(), Session::End::ReplayDone);
    EXPECT_EQ(fed, 0) << "the device's input reached a replay";
    EXPECT_EQ(session.Finish(), 0) << err.str();
    EXPECT_NE(out.str().find("replay: the same state as recorded after each of 150 ticks"), std::string::npos)
        << out.str();
}

// What a run printed that its seed decides: the match lines and the state hashes.
struct Played {
    std::vector<std::string> matchLines;
    std::vector<std::string> hashLines;
    std::int64_t ticks = 0;
};

// Keeps matching lines whole and in printed order, so comparing two lists also compares when each
// hash was printed.
std::vector<std::string> HashLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find(" hash ") != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// One match, stepped as the headless loop does (back to back) or as the window does (in batches
// of changing size, with the tuning and the device's input it brings).
Played PlayOneMatch(bool windowStyle) {
    const DataFolder data(windowStyle ? "flipduel-session-window" : "flipduel-session-headless");
    const app::CommandLine options = Options("perfect", 0, 1);
    std::ostringstream out;
    std::ostringstream err;
    // Declared before the session, which is given a plain pointer to it, and so destroyed after
    // it.
    const std::unique_ptr<app::ReplaySession> recording =
        app::ReplaySession::Record((data.path() / "match.replay").string());
    Session session(options, out, err);
    Session::Setup setup{.replay = recording.get()};
    if (windowStyle) {
        setup.tuning = true;
        setup.deviceInput = [] {};
    } else {
        setup.unattended = true;
    }
    EXPECT_EQ(session.Start(std::move(setup)), 0) << err.str();
    // Batch sizes go 1, 2, up to 7, then back to 1, since 7 % 7 + 1 is 1. Running is asked again
    // inside the batch: a match that ends on the third step of five leaves the other two unrun.
    for (int batch = 1; session.Running(); batch = batch % 7 + 1) {
        const int size = windowStyle ? batch : 1;
        for (int i = 0; i < size && session.Running(); ++i) session.Step();
    }
    EXPECT_EQ(session.end(), Session::End::Matches);
    EXPECT_EQ(session.Finish(), 0) << err.str();
    // The output is read after Finish, so lines printed while finishing are included.
    return {session.matches().lines(), HashLines(out.str()), session.ticks()};
}

TEST(SessionTest, AWindowStyleAndAHeadlessStyleDriverPlayTheSameMatch) {
    const Played headless = PlayOneMatch(false);
    const Played window = PlayOneMatch(true);
    // The sizes are checked first because two empty lists would compare equal and prove nothing.
    ASSERT_EQ(headless.matchLines.size(), 1u);
    ASSERT_EQ(headless.hashLines.size(), 2u) << "the match's hash and the last one";
    EXPECT_EQ(window.matchLines, headless.matchLines);
    EXPECT_EQ(window.hashLines, headless.hashLines);
    EXPECT_EQ(window.ticks, headless.ticks);
}

}  // namespace
