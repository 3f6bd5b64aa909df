/*
 * Feeds a recording's events back into Input, the generator, the time scale, the screen and the
 * parameter tuning, and compares the simulation's hash with the recorded one after each tick.
 * Start sets the outside state as the recording began. Each tick then runs between BeforeTick and
 * AfterTick, MatchFinished follows for a match that ended in it, and Finish closes the run.
 * m_NextEvent moves through the event list once, in order, while m_Ticks counts the ticks that
 * have completed. A mismatch comes back as false with a message that names a line of the
 * recording.
 */
#include "app/ReplayPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <utility>

#include "content/ParameterTuning.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace app {

ReplayPlayer::ReplayPlayer(ReplayFile replay, std::string name)
    : m_Replay(std::move(replay)), m_Name(std::move(name)) {}

void ReplayPlayer::ApplyScreen(const ReplayFile::Screen& screen) {
    engine::Screen::SetResolution(screen.width, screen.height);
    engine::Screen::SetSafeArea(screen.safeArea);
    engine::Screen::SetOrientation(static_cast<engine::DeviceOrientation>(screen.orientation));
}

bool ReplayPlayer::Start(engine::Runtime& runtime, content::ParameterAssets& assets, std::string& error) {
    // With neither start texts nor Asset events m_Tuning stays null. FindAsset and Stage need it
    // set, and they are reached only for those two.
    const bool changesAssets = !m_Replay.startTexts.empty() ||
                               std::any_of(m_Replay.events.begin(), m_Replay.events.end(), [](const auto& e) {
                                   return e.kind == ReplayFile::Event::Kind::Asset;
                               });
    if (changesAssets) {
        // Never watching the folder: only the recording's versions reach the game.
        m_Tuning = runtime.GetSubsystem<content::ParameterTuning>();
        if (m_Tuning == nullptr) m_Tuning = &runtime.AddSubsystem<content::ParameterTuning>(assets);
        for (const ReplayFile::AssetText& start : m_Replay.startTexts) {
            // A start text has no line of its own here, so an error points at the recording's last
            // asset line, or at 0 when it lists no assets.
            if (!Stage(start.name, start.text, m_Replay.assets.empty() ? 0 : m_Replay.assets.back().line,
                       error))
                return false;
        }
        // The start texts have to be live before the first tick, not become so during it.
        m_Tuning->ApplyDue();
        // Looks up the asset of each event now, because BeforeTick cannot report an error and
        // drops what Stage says.
        for (const ReplayFile::Event& e : m_Replay.events) {
            if (e.kind == ReplayFile::Event::Kind::Asset && FindAsset(e.asset) == nullptr) {
                error = fmt::format("{}:{}: no asset is called {}", m_Name, e.line, e.asset);
                return false;
            }
        }
    }
    engine::Input::Reset();
    engine::Input::SetTouchSupported(m_Replay.touchSupported);
    engine::Random::SetState(m_Replay.random);
    // Kept as the screen BeforeTick compares the real one with, until a Screen event replaces it.
    m_Screen = m_Replay.screen;
    ApplyScreen(m_Screen);
    return true;
}

// The pointer leads into the tuning's own list, so it is used at once and not kept. Needs m_Tuning
// to be set.
content::ParameterTuning::Asset* ReplayPlayer::FindAsset(const std::string& name) const {
    for (content::ParameterTuning::Asset& asset : m_Tuning->assets()) {
        if (name == asset.file) return &asset;
    }
    return nullptr;
}

bool ReplayPlayer::Stage(const std::string& name, const std::string& text, int line, std::string& error) {
    const content::ParameterTuning::Asset* asset = FindAsset(name);
    if (asset == nullptr) {
        error = fmt::format("{}:{}: no asset is called {}", m_Name, line, name);
        return false;
    }
    // asset points at the tuning's own entry, so the message read below is the one that stands
    // after StageText has refused the text.
    if (!m_Tuning->StageText(asset->id, text)) {
        error = fmt::format("{}:{}: the recorded {} is refused: {}", m_Name, line, name, asset->message);
        return false;
    }
    return true;
}

void ReplayPlayer::BeforeTick() {
    using Kind = ReplayFile::Event::Kind;
    // m_Ticks counts finished ticks, so the first call plays the events of tick 1.
    const std::int64_t tick = m_Ticks + 1;
    // The window may have changed the screen on its own; the recording's is the one played.
    if (ReplayFile::Screen{engine::Screen::width(), engine::Screen::height(), engine::Screen::safeArea(),
                           static_cast<int>(engine::Screen::orientation())} != m_Screen)
        ApplyScreen(m_Screen);
    // Takes the tick's events in recorded order. This relies on the list being sorted by tick and
    // on one call per tick: an event whose tick has already passed would never match, and the
    // cursor would stay on it.
    for (; m_NextEvent < m_Replay.events.size() && m_Replay.events[m_NextEvent].tick == tick; ++m_NextEvent) {
        const ReplayFile::Event& e = m_Replay.events[m_NextEvent];
        switch (e.kind) {
            case Kind::Touches:
                // All touch events share one array and hold a start and a count: firstTouch 4 with
                // touchCount 2 feeds elements 4 and 5. A count of 0 feeds an empty span, which
                // clears the touches.
                engine::Input::SetTouches(std::span(m_Replay.touches).subspan(e.firstTouch, e.touchCount));
                break;
            case Kind::Mouse:
                engine::Input::SetMousePosition(e.position);
                break;
            case Kind::Button:
                engine::Input::SetMouseButton(e.button, e.value);
                break;
            case Kind::TouchPath:
                engine::Input::SetTouchSupported(e.value);
                break;
            case Kind::Random:
                engine::Random::SetState(e.random);
                break;
            case Kind::TimeScale:
                engine::Time::SetTimeScale(e.timeScale);
                break;
            case Kind::Screen:
                // Without this the next BeforeTick would find the new screen different from
                // m_Screen and put the old one back.
                m_Screen = e.screen;
                ApplyScreen(e.screen);
                break;
            case Kind::Asset: {
                // Checked at the start; applied in the tick as in the recording.
                std::string ignored;
                (void)Stage(e.asset, e.text, e.line, ignored);
                break;
            }
        }
    }
}

std::string ReplayPlayer::Differs(int line, const std::string& what) const {
    return fmt::format("{}:{}: {}; the simulation or the file changed since it was recorded", m_Name, line,
                       what);
}

// Walks back from the cursor to the tick's first event. With fed events of ticks 3, 5 and 5,
// asking for tick 5 passes the third, stops at the second because the one before it is of tick 3,
// and gives the second's line. Asking for a tick without events returns an empty string.
std::string ReplayPlayer::InputOf(std::int64_t tick) const {
    // The events are fed in order, so the tick's own are the last ones fed.
    for (std::size_t i = m_NextEvent; i > 0; --i) {
        const ReplayFile::Event& e = m_Replay.events[i - 1];
        if (e.tick < tick) break;
        if (i == 1 || m_Replay.events[i - 2].tick < tick)
            return fmt::format(" (its input from line {})", e.line);
    }
    return {};
}

bool ReplayPlayer::AfterTick(std::uint64_t hash, std::string& error) {
    const std::int64_t tick = ++m_Ticks;
    if (tick > m_Replay.end.tick) return true;
    // Ticks count from 1, so with N ticks to a line, ticks 1 to N fall in block 0 and tick N + 1
    // in block 1.
    const std::size_t block = static_cast<std::size_t>((tick - 1) / ReplayFile::kTicksPerHashLine);
    const ReplayFile::Mark& line = m_Replay.lineHashes[block];
    // The short check exists for each tick and so names the exact one; the whole hash is compared
    // only at the last tick of a line.
    if (ReplayFile::Fold(hash) != m_Replay.tickChecks[static_cast<std::size_t>(tick - 1)]) {
        error = Differs(line.line,
                        fmt::format("tick {}: the state differs from the recording{}", tick, InputOf(tick)));
        return false;
    }
    if (tick == line.tick && hash != line.hash) {
        // Each tick's 16 bits matched by chance; the whole hash only tells the line.
        error = Differs(line.line,
                        fmt::format("tick {}: the state differs from the recording (at or after tick {})",
                                    tick, line.tick - ReplayFile::kTicksPerHashLine + 1));
        return false;
    }
    return true;
}

bool ReplayPlayer::MatchFinished(int number, std::uint64_t hash, std::string& error) {
    // Match numbers start at 1. A number of 0 wraps to a huge index and is handled as a match the
    // recording does not have.
    const std::size_t index = static_cast<std::size_t>(number - 1);
    // m_Ticks must already include the tick that finished the match, so this is called after
    // AfterTick.
    if (index >= m_Replay.matches.size() || m_Replay.matches[index].tick != m_Ticks) {
        const int line = index < m_Replay.matches.size() ? m_Replay.matches[index].line : m_Replay.end.line;
        error = Differs(line,
                        fmt::format("tick {}: match {} finished, where the recording has {}", m_Ticks, number,
                                    index < m_Replay.matches.size()
                                        ? fmt::format("it finish at tick {}", m_Replay.matches[index].tick)
                                        : std::string("no such match")));
        return false;
    }
    if (hash != m_Replay.matches[index].hash) {
        error =
            Differs(m_Replay.matches[index].line,
                    fmt::format("tick {}: match {} ended in another state than recorded", m_Ticks, number));
        return false;
    }
    m_MatchesSeen = index + 1;
    return true;
}

bool ReplayPlayer::Finish(std::string& error) const {
    // Matches are confirmed in order, so the count is also the index of the first one missing:
    // with 3 recorded and 2 seen, matches[2] is named.
    if (m_MatchesSeen < m_Replay.matches.size()) {
        const ReplayFile::Mark& missed = m_Replay.matches[m_MatchesSeen];
        error = Differs(missed.line,
                        fmt::format("match {} did not finish at tick {}", missed.number, missed.tick));
        return false;
    }
    return true;
}

}  // namespace app
