/*
 * Builds a ReplayFile in memory from a running game. As Input's feed listener it turns feeding
 * calls into events, and BeforeTick adds events for a generator, time scale or screen that differs
 * from what AfterTick last saw. AfterTick also appends the state hash, and the number of hashes is
 * the tick count that stamps the events. Take copies the result up to a chosen tick and works out
 * the hash lines from the stored hashes.
 */
#include "app/ReplayRecorder.h"

#include <algorithm>
#include <utility>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace app {

ReplayRecorder::ReplayRecorder(ReplayFile header)
    : m_File(std::move(header)),
      m_TouchSupported(engine::Input::touchSupported()),
      m_Random(engine::Random::state()),
      m_TimeScale(engine::Time::timeScale()),
      m_Screen(CurrentScreen()) {
    // The rest of the header, such as the seed, the generator's state and the save data, is kept
    // as given.
    m_File.events.clear();
    m_File.touches.clear();
    m_File.matches.clear();
    m_File.startTexts.clear();
    m_File.screen = m_Screen;
    m_File.touchSupported = m_TouchSupported;
    m_Mouse = engine::Input::mousePosition();
    for (int b = 0; b < static_cast<int>(m_Held.size()); ++b)
        m_Held[static_cast<std::size_t>(b)] = engine::Input::GetMouseButton(b);
    m_LiveTouches = static_cast<std::size_t>(engine::Input::touchCount());
    // Registered last, when the members already mirror Input's present state and a call can be
    // compared with them.
    engine::Input::SetFeedListener(this);
}

ReplayRecorder::~ReplayRecorder() {
    engine::Input::SetFeedListener(nullptr);
}

ReplayFile::Screen ReplayRecorder::CurrentScreen() {
    return {engine::Screen::width(), engine::Screen::height(), engine::Screen::safeArea(),
            static_cast<int>(engine::Screen::orientation())};
}

ReplayFile::Event ReplayRecorder::NextEvent(ReplayFile::Event::Kind kind) const {
    ReplayFile::Event event;
    // A tick's hash is added only after it has run, so an event fed before tick 7 and an asset
    // applied during it both see ticks() at 6 and get 7.
    event.tick = ticks() + 1;
    event.kind = kind;
    return event;
}

void ReplayRecorder::BeforeTick() {
    using Kind = ReplayFile::Event::Kind;
    // AfterTick took m_Random after the tick's own draws, so a difference here comes from draws
    // made between ticks. The whole state is stored, not the number of draws.
    if (engine::Random::state() != m_Random) {
        ReplayFile::Event event = NextEvent(Kind::Random);
        event.random = engine::Random::state();
        m_File.events.push_back(event);
    }
    if (engine::Time::timeScale() != m_TimeScale) {
        ReplayFile::Event event = NextEvent(Kind::TimeScale);
        event.timeScale = engine::Time::timeScale();
        m_File.events.push_back(event);
    }
    if (CurrentScreen() != m_Screen) {
        ReplayFile::Event event = NextEvent(Kind::Screen);
        event.screen = CurrentScreen();
        m_File.events.push_back(event);
    }
}

void ReplayRecorder::AfterTick(std::uint64_t hash) {
    m_Hashes.push_back(hash);
    // Taken after the tick so that changes the simulation made itself do not become events; a
    // replay's simulation makes them again.
    m_Random = engine::Random::state();
    m_TimeScale = engine::Time::timeScale();
    m_Screen = CurrentScreen();
}

void ReplayRecorder::AssetApplied(const std::string& name, const std::string& text,
                                  const std::string& startText) {
    // A replay starts from the text the run started from, whatever the file holds by then.
    if (std::none_of(m_File.startTexts.begin(), m_File.startTexts.end(),
                     [&](const auto& t) { return t.name == name; }))
        m_File.startTexts.push_back({name, startText});
    ReplayFile::Event event = NextEvent(ReplayFile::Event::Kind::Asset);
    event.asset = name;
    event.text = text;
    m_File.events.push_back(std::move(event));
}

void ReplayRecorder::MatchFinished(int number, std::uint64_t hash) {
    // ticks() has to count the finishing tick already, so AfterTick comes first.
    m_File.matches.push_back({number, ticks(), hash, 0});
}

ReplayFile ReplayRecorder::Take(std::int64_t lastTick) const {
    lastTick = std::clamp<std::int64_t>(lastTick, 0, ticks());
    // Cuts a copy, so recording can go on and a later call can take more. The touches array stays
    // whole, which keeps the indices in the remaining events valid.
    ReplayFile file = m_File;
    std::erase_if(file.events, [&](const ReplayFile::Event& e) { return e.tick > lastTick; });
    std::erase_if(file.matches, [&](const ReplayFile::Mark& m) { return m.tick > lastTick; });
    file.tickChecks.clear();
    file.lineHashes.clear();
    for (std::int64_t t = 1; t <= lastTick; ++t) {
        const std::uint64_t hash = m_Hashes[static_cast<std::size_t>(t - 1)];
        file.tickChecks.push_back(ReplayFile::Fold(hash));
        // The last tick closes a line even when it is not full: with N ticks to a line and N + 3
        // ticks, the lines end at N and N + 3.
        if (t % ReplayFile::kTicksPerHashLine == 0 || t == lastTick)
            file.lineHashes.push_back({0, t, hash, 0});
    }
    file.end = {0, lastTick, lastTick > 0 ? m_Hashes[static_cast<std::size_t>(lastTick - 1)] : 0, 0};
    return file;
}

void ReplayRecorder::OnSetTouches(std::span<const engine::Touch> touches) {
    const std::span<const engine::Touch> kept =
        touches.first(std::min(touches.size(), engine::Input::kMaxTouches));
    // No touches where none stay down from the last tick and none were set for this one: Input
    // ages to the same.
    if (kept.empty() && m_LiveTouches == 0 && m_TouchesTick != ticks() + 1) return;
    // A touch that ended leaves m_LiveTouches at 0, yet an empty call before the same tick still
    // replaces it and must be recorded. This number lets the check above tell that case.
    m_TouchesTick = ticks() + 1;
    ReplayFile::Event event = NextEvent(ReplayFile::Event::Kind::Touches);
    event.firstTouch = static_cast<std::uint32_t>(m_File.touches.size());
    event.touchCount = static_cast<std::uint32_t>(kept.size());
    m_File.touches.insert(m_File.touches.end(), kept.begin(), kept.end());
    m_File.events.push_back(event);
    // Counts what is still down afterwards: one moved and one ended touch give 1, so an empty call
    // for the next tick is recorded.
    m_LiveTouches =
        static_cast<std::size_t>(std::count_if(kept.begin(), kept.end(), [](const engine::Touch& t) {
            return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled;
        }));
    // The tracked mouse position follows the first touch, so a later mouse call is compared with
    // that spot.
    if (!kept.empty()) m_Mouse = kept.front().position;
}

void ReplayRecorder::OnSetMousePosition(engine::Vector2 position) {
    if (position == m_Mouse) return;
    ReplayFile::Event event = NextEvent(ReplayFile::Event::Kind::Mouse);
    event.position = position;
    m_File.events.push_back(event);
    m_Mouse = position;
}

void ReplayRecorder::OnSetMouseButton(int button, bool held) {
    // A negative button becomes a huge index. Buttons outside m_Held have no remembered state, so
    // each of their calls is recorded.
    const auto b = static_cast<std::size_t>(button);
    if (b < m_Held.size() && m_Held[b] == held) return;
    ReplayFile::Event event = NextEvent(ReplayFile::Event::Kind::Button);
    event.button = button;
    event.value = held;
    m_File.events.push_back(event);
    if (b < m_Held.size()) m_Held[b] = held;
}

void ReplayRecorder::OnSetTouchSupported(bool value) {
    if (value == m_TouchSupported) return;
    ReplayFile::Event event = NextEvent(ReplayFile::Event::Kind::TouchPath);
    event.value = value;
    m_File.events.push_back(event);
    m_TouchSupported = value;
}

}  // namespace app
