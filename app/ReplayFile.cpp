/*
 * Writes a recorded run as line-based text and reads it back, checking structure and hashes on the
 * way. Write emits a fixed header, then merges events, hash lines and match marks by tick. Read
 * walks the lines once through the stages header, assets, body and done, and gives each line after
 * the first to a LineReader, whose words fill one ReplayFile or end in an error text. Body lines
 * depend on earlier ones: the number of tickChecks so far decides which ticks an event, a hash
 * line or a mark may name. The first failure ends the reading, so no partly filled replay is
 * returned.
 */
#include "app/ReplayFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/input/Input.h"

namespace app {

namespace {

// Far more than an hour of play; anything larger is not a replay this game wrote.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{64} << 20;

// Indexed by engine::TouchPhase: WriteEvent casts a phase to an index and ReadEvent casts the
// found index back, so the order has to follow the enum's values. Changing a word makes replays
// that hold the old one unreadable.
constexpr std::array<std::string_view, 5> kPhaseNames = {"began", "moved", "stationary", "ended", "canceled"};

// Floats in their shortest text that reads back to the same bits. The browser's C++ library has
// no floating-point to_chars and from_chars: there fmt writes them and strtof reads them.
#if defined(__cpp_lib_to_chars)
std::string FloatText(float value) {
    // A float's shortest form, sign and exponent included, fits well within 32 characters, so
    // to_chars doesn't run out of room. It adds no terminating zero, hence the string built from
    // the two pointers.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
}

bool ReadFloat(std::string_view word, float& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    // The whole word has to be used up: "1.5x" parses as 1.5 but stops at the x, so it is refused.
    return result.ec == std::errc() && result.ptr == end;
}
#else
std::string FloatText(float value) {
    return fmt::format("{}", value);
}

bool ReadFloat(std::string_view word, float& value) {
    // strtof needs a terminating zero, which a view into the middle of a line lacks; without the
    // copy it could read on past the word.
    const std::string text(word);
    // strtof skips leading blanks and takes a sign before "inf" or hex; from_chars takes neither.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+') return false;
    char* end = nullptr;
    // strtof reports a range error through errno but leaves it alone on success, so an older error
    // would look like a failure here if it weren't cleared.
    errno = 0;
    value = std::strtof(text.c_str(), &end);
    return errno == 0 && end == text.c_str() + text.size();
}
#endif

// A text on one line, as a JSON string.
std::string TextLiteral(const std::string& text) {
    // Indent -1 keeps the output on one line, and a line break in the text becomes the two
    // characters \n, so the literal can't split a replay line. Bytes that aren't valid UTF-8 are
    // replaced rather than making dump throw, so such a text doesn't read back exactly.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ReadTextLiteral(std::string_view literal, std::string& text, std::string& error) {
    try {
        // parse takes the whole literal and throws on anything after the JSON value, so callers
        // need no Finish. A throw and a value that isn't a string, such as 12, both end at the
        // same error below.
        const nlohmann::json value = nlohmann::json::parse(literal);
        if (value.is_string()) {
            text = value.get<std::string>();
            return true;
        }
    } catch (const nlohmann::json::exception&) {
    }
    error = "expected the asset's text as a JSON string";
    return false;
}

// Shared by the header's screen line and the screen event. The order of the seven fields has to
// match ReadScreen.
void WriteScreen(std::ostream& out, const ReplayFile::Screen& screen) {
    out << screen.width << ' ' << screen.height << ' ' << FloatText(screen.safeArea.x) << ' '
        << FloatText(screen.safeArea.y) << ' ' << FloatText(screen.safeArea.width) << ' '
        << FloatText(screen.safeArea.height) << ' ' << screen.orientation;
}

// Writes the tick, the kind's word and then only the fields that kind uses. Words and field order
// have to match ReadEvent, which starts after the tick because Read has already taken it.
void WriteEvent(std::ostream& out, const ReplayFile& replay, const ReplayFile::Event& event) {
    using Kind = ReplayFile::Event::Kind;
    out << event.tick << ' ';
    switch (event.kind) {
        case Kind::Touches:
            out << "touches " << event.touchCount;
            // An event holds no touches itself, only a range in the replay's shared list:
            // firstTouch 5 and touchCount 2 write touches[5] and touches[6].
            for (std::uint32_t i = 0; i < event.touchCount; ++i) {
                const engine::Touch& t = replay.touches[event.firstTouch + i];
                out << ' ' << t.fingerId << ' ' << FloatText(t.position.x) << ' ' << FloatText(t.position.y)
                    << ' ' << FloatText(t.deltaPosition.x) << ' ' << FloatText(t.deltaPosition.y) << ' '
                    << kPhaseNames[static_cast<std::size_t>(t.phase)];
            }
            break;
        case Kind::Mouse:
            out << "mouse " << FloatText(event.position.x) << ' ' << FloatText(event.position.y);
            break;
        case Kind::Button:
            out << "button " << event.button << ' ' << (event.value ? 1 : 0);
            break;
        case Kind::TouchPath:
            out << "touchpath " << (event.value ? 1 : 0);
            break;
        case Kind::Random:
            out << fmt::format("random {:08x} {:08x} {:08x} {:08x}", event.random[0], event.random[1],
                               event.random[2], event.random[3]);
            break;
        case Kind::TimeScale:
            out << "timescale " << FloatText(event.timeScale);
            break;
        case Kind::Screen:
            out << "screen ";
            WriteScreen(out, event.screen);
            break;
        case Kind::Asset:
            out << "asset " << event.asset << ' ' << TextLiteral(event.text);
            break;
    }
    out << '\n';
}

// Reads one line's words in turn; each failure names the line and what was expected.
class LineReader {
public:
    // Keeps a view, not a copy, so the line's text has to outlive the reader and the views that
    // Word and Rest return.
    LineReader(std::string_view line, int number) : m_Rest(line), m_Number(number) {}

    [[nodiscard]] bool AtEnd() const noexcept { return m_Rest.empty(); }
    [[nodiscard]] std::string_view Rest() const noexcept { return m_Rest; }

    // Takes the text up to the next single space and drops that space. Two spaces in a row
    // therefore give an empty word, which Number and Hash refuse. At the end of the line it
    // returns an empty word too.
    std::string_view Word() {
        const std::size_t space = m_Rest.find(' ');
        const std::string_view word = m_Rest.substr(0, space);
        m_Rest = space == std::string_view::npos ? std::string_view{} : m_Rest.substr(space + 1);
        return word;
    }

    // Reads the next word as a whole number or a float, chosen at compile time; base matters only
    // for whole numbers. The word is consumed even on failure. from_chars takes no leading blank,
    // plus sign or "0x", and a value too large for T fails instead of wrapping.
    template <class T>
    bool Number(T& value, std::string_view what, std::string& error, int base = 10) {
        const std::string_view word = Word();
        const char* end = word.data() + word.size();
        bool read = false;
        if constexpr (std::is_same_v<T, float>) {
            read = ReadFloat(word, value);
        } else {
            const std::from_chars_result result = std::from_chars(word.data(), end, value, base);
            read = result.ec == std::errc() && result.ptr == end;
        }
        if (word.empty() || !read) {
            error = fmt::format("expected {}, got \"{}\"", what, word);
            return false;
        }
        return true;
    }

    // The length is checked first because from_chars would also accept a shorter number: "ff" is
    // refused here although it is valid hex. The second check catches 16 characters that aren't
    // all hex digits.
    bool Hash(std::uint64_t& value, std::string& error) {
        const std::string_view word = Word();
        if (word.size() != 16) {
            error = fmt::format("expected a hash of 16 hex digits, got \"{}\"", word);
            return false;
        }
        const auto result = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        if (result.ec != std::errc() || result.ptr != word.data() + word.size()) {
            error = fmt::format("expected a hash of 16 hex digits, got \"{}\"", word);
            return false;
        }
        return true;
    }

    bool Flag(bool& value, std::string_view what, std::string& error) {
        int number = 0;
        if (!Number(number, what, error) || (number != 0 && number != 1)) {
            // Number has already set the error if the word was unreadable. Only a readable number
            // other than 0 or 1, such as 2, gets here with an empty error, which relies on callers
            // passing in an empty one.
            if (error.empty()) error = fmt::format("expected {} (0 or 1), got {}", what, number);
            return false;
        }
        value = number == 1;
        return true;
    }

    // Called after a line's last field, so that extra words are an error and not silently ignored.
    bool Finish(std::string& error) {
        if (AtEnd()) return true;
        error = fmt::format("unexpected \"{}\" at the end of the line", m_Rest);
        return false;
    }

    [[nodiscard]] int number() const noexcept { return m_Number; }

private:
    std::string_view m_Rest;
    int m_Number;
};

// The && chain reads the fields in file order and stops at the first failure, whose message stays
// in error. The range check comes last, when the fields are known to be read; its comma expression
// sets the message and yields false.
bool ReadScreen(LineReader& in, ReplayFile::Screen& screen, std::string& error) {
    return in.Number(screen.width, "the screen width", error) &&
           in.Number(screen.height, "the screen height", error) &&
           in.Number(screen.safeArea.x, "the safe area's x", error) &&
           in.Number(screen.safeArea.y, "the safe area's y", error) &&
           in.Number(screen.safeArea.width, "the safe area's width", error) &&
           in.Number(screen.safeArea.height, "the safe area's height", error) &&
           in.Number(screen.orientation, "the orientation (0 to 6)", error) &&
           (screen.width > 0 && screen.height > 0 && screen.orientation >= 0 && screen.orientation <= 6
                ? true
                : (error = "the screen needs positive sizes and an orientation from 0 to 6", false));
}

// Reads what follows an event's tick and appends the event. The caller has already checked the
// tick against earlier events and hashes. A failure may leave touches appended to the replay,
// which is harmless only because Read then drops the whole replay.
bool ReadEvent(LineReader& in, std::int64_t tick, ReplayFile& replay, std::string& error) {
    using Kind = ReplayFile::Event::Kind;
    ReplayFile::Event event;
    event.tick = tick;
    event.line = in.number();
    const std::string_view kind = in.Word();
    if (kind == "touches") {
        event.kind = Kind::Touches;
        if (!in.Number(event.touchCount, "a touch count", error)) return false;
        // Checked before the loop, so a huge count in the file can't drive the reading or grow the
        // touch list. A count of 0 is valid and gives an event with an empty range.
        if (event.touchCount > engine::Input::kMaxTouches) {
            error = fmt::format("{} touches; a tick takes at most {}", event.touchCount,
                                engine::Input::kMaxTouches);
            return false;
        }
        // The touches are about to be appended, so the range begins at the list's present size:
        // after events with 2 and 1 touches, the next one starts at 3.
        event.firstTouch = static_cast<std::uint32_t>(replay.touches.size());
        for (std::uint32_t i = 0; i < event.touchCount; ++i) {
            engine::Touch t;
            if (!in.Number(t.fingerId, "a finger id", error) ||
                !in.Number(t.position.x, "a touch's x", error) ||
                !in.Number(t.position.y, "a touch's y", error) ||
                !in.Number(t.deltaPosition.x, "a touch's x movement", error) ||
                !in.Number(t.deltaPosition.y, "a touch's y movement", error))
                return false;
            const std::string_view phase = in.Word();
            const auto found = std::find(kPhaseNames.begin(), kPhaseNames.end(), phase);
            if (found == kPhaseNames.end()) {
                error = fmt::format(
                    "expected a touch phase (began, moved, stationary, ended or canceled), got \"{}\"",
                    phase);
                return false;
            }
            t.phase = static_cast<engine::TouchPhase>(found - kPhaseNames.begin());
            replay.touches.push_back(t);
        }
    } else if (kind == "mouse") {
        event.kind = Kind::Mouse;
        if (!in.Number(event.position.x, "the mouse's x", error) ||
            !in.Number(event.position.y, "the mouse's y", error))
            return false;
    } else if (kind == "button") {
        event.kind = Kind::Button;
        if (!in.Number(event.button, "a mouse button", error) || !in.Flag(event.value, "held", error))
            return false;
        if (event.button < 0 || event.button >= engine::Input::kMouseButtons) {
            error = fmt::format("no mouse button {}; they are 0 to {}", event.button,
                                engine::Input::kMouseButtons - 1);
            return false;
        }
    } else if (kind == "touchpath") {
        event.kind = Kind::TouchPath;
        if (!in.Flag(event.value, "the touch path", error)) return false;
    } else if (kind == "random") {
        event.kind = Kind::Random;
        for (std::uint32_t& word : event.random) {
            if (!in.Number(word, "a generator word (8 hex digits)", error, 16)) return false;
        }
    } else if (kind == "timescale") {
        event.kind = Kind::TimeScale;
        if (!in.Number(event.timeScale, "a time scale", error)) return false;
    } else if (kind == "screen") {
        event.kind = Kind::Screen;
        if (!ReadScreen(in, event.screen, error)) return false;
    } else if (kind == "asset") {
        event.kind = Kind::Asset;
        // The name is a single word, so it can't contain a space. The text after it can, which is
        // why the rest of the line goes to ReadTextLiteral in one piece.
        event.asset = std::string(in.Word());
        if (event.asset.empty()) {
            error = "expected the asset's file name";
            return false;
        }
        if (!ReadTextLiteral(in.Rest(), event.text, error)) return false;
        // Returns here rather than falling through to Finish: Rest doesn't consume the literal, so
        // Finish would report it as unexpected text.
        replay.events.push_back(std::move(event));
        return true;
    } else {
        error = fmt::format(
            "unknown input event \"{}\" (touches, mouse, button, touchpath, random, timescale, screen or "
            "asset)",
            kind);
        return false;
    }
    if (!in.Finish(error)) return false;
    replay.events.push_back(event);
    return true;
}

// Appends one line's tick hashes to tickChecks and its full hash to lineHashes. Such a line closes
// its ticks: Read then refuses events for them and lets marks refer to them.
bool ReadHashes(LineReader& in, ReplayFile& replay, std::string& error) {
    std::int64_t first = 0;
    if (!in.Number(first, "the first tick", error)) return false;
    // Lines have to join without gap or overlap. With 64 ticks read so far, the next line must
    // start at 65.
    const auto expected = static_cast<std::int64_t>(replay.tickChecks.size()) + 1;
    if (first != expected) {
        error = fmt::format("hashes from tick {}, but the last line ended at tick {}", first, expected - 1);
        return false;
    }
    const std::string_view checks = in.Word();
    // Four hex digits per tick: 12 digits are 3 ticks, and a full line of 64 ticks has 256. A
    // length that isn't a multiple of 4 would leave the loop's last step reading past the word.
    if (checks.empty() || checks.size() % 4 != 0 || checks.size() / 4 > ReplayFile::kTicksPerHashLine) {
        error =
            fmt::format("expected 1 to {} ticks' hashes of 4 hex digits each", ReplayFile::kTicksPerHashLine);
        return false;
    }
    for (std::size_t i = 0; i < checks.size(); i += 4) {
        std::uint16_t check = 0;
        const auto result = std::from_chars(checks.data() + i, checks.data() + i + 4, check, 16);
        if (result.ec != std::errc() || result.ptr != checks.data() + i + 4) {
            error = fmt::format("tick {}'s hash \"{}\" is not 4 hex digits",
                                first + static_cast<std::int64_t>(i / 4), checks.substr(i, 4));
            return false;
        }
        replay.tickChecks.push_back(check);
    }
    ReplayFile::Mark mark;
    mark.tick = static_cast<std::int64_t>(replay.tickChecks.size());
    mark.line = in.number();
    if (!in.Hash(mark.hash, error) || !in.Finish(error)) return false;
    // The full hash belongs to the line's last tick, so folding it has to give that tick's 16
    // bits. Folding XORs the four quarters: 0001000200030004 gives 1 ^ 2 ^ 3 ^ 4, which is 0004.
    if (ReplayFile::Fold(mark.hash) != replay.tickChecks.back()) {
        error = fmt::format("the line's hash does not match tick {}'s", mark.tick);
        return false;
    }
    replay.lineHashes.push_back(mark);
    return true;
}

// Reads a match or end line; they differ only in the match number, which stays 0 for the end. The
// tick must already be hashed, so the mark's full hash can be checked against that tick's 16 bits.
bool ReadMark(LineReader& in, bool isEnd, ReplayFile& replay, std::string& error) {
    ReplayFile::Mark mark;
    mark.line = in.number();
    if (!isEnd && !in.Number(mark.number, "a match number", error)) return false;
    if (!in.Number(mark.tick, "a tick", error) || !in.Hash(mark.hash, error) || !in.Finish(error))
        return false;
    const auto hashed = static_cast<std::int64_t>(replay.tickChecks.size());
    // This also guards the lookup below, where tick k is at index k - 1: tick 0 would index before
    // the start, and a tick past the hashed ones beyond the end.
    if (mark.tick < 1 || mark.tick > hashed) {
        error = fmt::format("tick {} has no hash before this line", mark.tick);
        return false;
    }
    if (ReplayFile::Fold(mark.hash) != replay.tickChecks[static_cast<std::size_t>(mark.tick - 1)]) {
        error = fmt::format("the hash does not match tick {}'s", mark.tick);
        return false;
    }
    if (isEnd) {
        // The end has to name the last hashed tick, so a run can't stop short of its hashes or
        // claim ticks without any.
        if (mark.tick != hashed) {
            error = fmt::format("the run ends at tick {}, but ticks up to {} are hashed", mark.tick, hashed);
            return false;
        }
        replay.end = mark;
    } else {
        // Matches are numbered from 1 in file order: after two match lines only number 3 is
        // accepted.
        const int expected = static_cast<int>(replay.matches.size()) + 1;
        if (mark.number != expected) {
            error = fmt::format("match {} where match {} comes next", mark.number, expected);
            return false;
        }
        replay.matches.push_back(mark);
    }
    return true;
}

}  // namespace

void ReplayFile::Write(std::ostream& out) const {
    // The order of the header lines is fixed, since Read expects each key at its own line number.
    // Version and asset names are read back as single words, so they can't hold spaces. The save
    // data goes out unquoted and has to be a single line, while asset texts pass through
    // TextLiteral and may hold line breaks.
    out << kFormatLine << '\n'
        << "version " << version << '\n'
        << "seed " << (seed ? std::to_string(*seed) : std::string("none")) << '\n'
        << fmt::format("random {:08x} {:08x} {:08x} {:08x}\n", random[0], random[1], random[2], random[3])
        << "app-events " << appEvents << '\n'
        << "screen ";
    WriteScreen(out, screen);
    out << '\n' << "touchpath " << (touchSupported ? 1 : 0) << '\n' << "save " << saveData << '\n';
    for (const Asset& asset : assets)
        out << "asset " << asset.name << ' ' << fmt::format("{:016x}", asset.hash) << '\n';
    for (const AssetText& start : startTexts)
        out << "asset-text " << start.name << ' ' << TextLiteral(start.text) << '\n';

    // Everything in tick order: a line's events, then the hashes and marks that follow them.
    std::size_t nextEvent = 0;
    std::size_t nextMatch = 0;
    // Writes the events not yet written up to and including this tick. nextEvent only moves
    // forward, so each event is written once, and this relies on events being in tick order.
    const auto writeUpTo = [&](std::int64_t tick) {
        for (; nextEvent < events.size() && events[nextEvent].tick <= tick; ++nextEvent)
            WriteEvent(out, *this, events[nextEvent]);
    };
    const auto ticks = static_cast<std::int64_t>(tickChecks.size());
    for (std::size_t line = 0; line < lineHashes.size(); ++line) {
        // The line at index 2 starts at tick 2 * 64 + 1 = 129 and would end at 192; with 150 ticks
        // in all it ends at 150.
        const std::int64_t first = static_cast<std::int64_t>(line) * kTicksPerHashLine + 1;
        const std::int64_t last = std::min<std::int64_t>(first + kTicksPerHashLine - 1, ticks);
        // Events come before the hashes that cover their ticks, because Read refuses an event for
        // a tick already hashed.
        writeUpTo(last);
        out << "hashes " << first << ' ';
        for (std::int64_t t = first; t <= last; ++t)
            out << fmt::format("{:04x}", tickChecks[static_cast<std::size_t>(t - 1)]);
        out << ' ' << fmt::format("{:016x}", lineHashes[line].hash) << '\n';
        // Marks come after the hashes, because ReadMark looks up their tick's 16 bits. A match
        // that finished after tick 812 follows the line for ticks 769 to 832.
        for (; nextMatch < matches.size() && matches[nextMatch].tick <= last; ++nextMatch) {
            out << "match " << matches[nextMatch].number << ' ' << matches[nextMatch].tick << ' '
                << fmt::format("{:016x}", matches[nextMatch].hash) << '\n';
        }
    }
    // Events past the last hashed tick are left out; Read would refuse them as later than the end.
    writeUpTo(ticks);
    out << "end " << end.tick << ' ' << fmt::format("{:016x}", end.hash) << '\n';
}

std::optional<ReplayFile> ReplayFile::Read(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(file, code);
    if (!std::filesystem::exists(status)) {
        error = name + ": no such replay file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = name + ": not a file";
        return std::nullopt;
    }
    // Checked before the file is loaded, so that an oversized one doesn't fill memory. The limit
    // is 64 shifted left by 20 bits, and shifting it back gives the 64 in the message.
    if (std::filesystem::file_size(file, code) > kMaxFileSize) {
        error = fmt::format("{}: larger than {} MiB, not a replay", name, kMaxFileSize >> 20);
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are on each platform. A carriage return before the line
    // end therefore stays part of the line, and the first line wouldn't match kFormatLine.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    if (!in) {
        error = fmt::format("{}: cannot read: {}", name, std::strerror(errno));
        return std::nullopt;
    }
    // The lines below are views into this string, so it has to stay unchanged until the loop ends;
    // what the replay keeps is copied out of it.
    const std::string text = std::move(contents).str();

    ReplayFile replay;
    enum class Part { Header, Assets, Body, Done } part = Part::Header;
    static constexpr std::array<std::string_view, 8> kHeader = {
        "", "version", "seed", "random", "app-events", "screen", "touchpath", "save"};
    int number = 0;
    std::string what;
    // Captures number by reference, so a message names the line that number stands at when fail is
    // called; the checks after the loop change it first for that reason.
    const auto fail = [&](const std::string& message) {
        error = fmt::format("{}:{}: {}", name, number, message);
        return std::nullopt;
    };
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t newline = text.find('\n', begin);
        // Write ends every line with a line break, so a last line without one is taken as cut
        // short. Without this check a number that lost its last digits could still read as a valid
        // one.
        if (newline == std::string::npos) {
            ++number;
            return fail("the last line has no line end (the file was cut short?)");
        }
        const std::string_view line(text.data() + begin, newline - begin);
        begin = newline + 1;
        ++number;
        if (part == Part::Done) return fail("more after the end line");
        LineReader words(line, number);
        if (number == 1) {
            if (line != kFormatLine)
                return fail(
                    fmt::format("not a flipduel replay (its first line must be \"{}\")", kFormatLine));
            continue;
        }
        if (part == Part::Header) {
            const std::string_view key = words.Word();
            // The index stays in range: the save line, number 8, moves on to the asset stage, so
            // no later line gets here.
            const std::string_view expected = kHeader[static_cast<std::size_t>(number - 1)];
            if (key != expected) return fail(fmt::format("expected the {} line, got \"{}\"", expected, key));
            bool ok = true;
            if (key == "version") {
                replay.version = std::string(words.Word());
                ok = words.Finish(what);
                if (ok && replay.version.empty()) ok = (what = "the version is empty", false);
            } else if (key == "seed") {
                // Compares the whole rest of the line, so "none" followed by anything else goes to
                // Number and fails there.
                if (words.Rest() == "none") {
                    replay.seed.reset();
                } else {
                    std::uint64_t seed = 0;
                    ok = words.Number(seed, "a seed or none", what) && words.Finish(what);
                    replay.seed = seed;
                }
            } else if (key == "random") {
                for (std::uint32_t& word : replay.random) {
                    if (ok) ok = words.Number(word, "a generator word (8 hex digits)", what, 16);
                }
                if (ok) ok = words.Finish(what);
            } else if (key == "app-events") {
                replay.appEvents = std::string(words.Word());
                ok = words.Finish(what);
                if (ok && replay.appEvents != "ok" && replay.appEvents != "fail")
                    ok = (what = "app-events must be ok or fail", false);
            } else if (key == "screen") {
                ok = ReadScreen(words, replay.screen, what) && words.Finish(what);
            } else if (key == "touchpath") {
                ok = words.Flag(replay.touchSupported, "the touch path", what) && words.Finish(what);
            } else {
                // Only save is left here, as the key has already matched its expected word. The
                // rest of the line is taken whole, spaces included, and isn't checked.
                replay.saveData = std::string(words.Rest());
                part = Part::Assets;
            }
            if (!ok) return fail(what);
            continue;
        }
        const std::string_view key = words.Word();
        if (part == Part::Assets) {
            if (key == "asset") {
                Asset asset;
                asset.name = std::string(words.Word());
                asset.line = number;
                // An empty name stops the check before any helper has set a message, hence the
                // general one; a bad hash or extra words bring their own.
                if (asset.name.empty() || !words.Hash(asset.hash, what) || !words.Finish(what))
                    return fail(what.empty() ? "expected an asset's file name and hash" : what);
                replay.assets.push_back(std::move(asset));
                continue;
            }
            if (key == "asset-text") {
                AssetText start;
                start.name = std::string(words.Word());
                if (start.name.empty()) return fail("expected the asset's file name");
                if (!ReadTextLiteral(words.Rest(), start.text, what)) return fail(what);
                replay.startTexts.push_back(std::move(start));
                continue;
            }
            // The first line that is neither kind of asset line begins the body and is handled
            // below in the same pass. There is no way back: a later line starting with "asset"
            // fails as a bad tick. Asset events don't clash with this, since they start with their
            // tick.
            part = Part::Body;
        }
        bool ok = true;
        if (key == "hashes") {
            ok = ReadHashes(words, replay, what);
        } else if (key == "match") {
            ok = ReadMark(words, false, replay, what);
        } else if (key == "end") {
            ok = ReadMark(words, true, replay, what);
            part = Part::Done;
        } else {
            std::int64_t tick = 0;
            // The key is already a single word, so a reader over it alone gives Number's strict
            // parsing and message for the tick.
            LineReader tickWord(key, number);
            if (!tickWord.Number(tick, "a tick, hashes, match or end", what)) return fail(what);
            // Ticks may repeat but not go back, and hashed ticks are closed. With 64 ticks hashed,
            // an event for tick 64 is refused and one for 65 is accepted. Before the first event
            // the 1 keeps out zero and negative ticks.
            const std::int64_t last = replay.events.empty() ? 1 : replay.events.back().tick;
            const auto hashed = static_cast<std::int64_t>(replay.tickChecks.size());
            if (tick < last || tick <= hashed) {
                return fail(fmt::format("an event for tick {} after {}", tick,
                                        tick <= hashed ? fmt::format("the hashes of tick {}", hashed)
                                                       : fmt::format("tick {}", last)));
            }
            ok = ReadEvent(words, tick, replay, what);
        }
        if (!ok) return fail(what);
    }
    if (part != Part::Done) {
        ++number;
        return fail("the file ends before its end line (cut short?)");
    }
    // Events after the last hashes line pass the check in the loop, so they are compared with the
    // end here. They are in tick order, so checking the last one is enough, and number goes back
    // to its line for the message.
    if (!replay.events.empty() && replay.events.back().tick > replay.end.tick) {
        number = replay.events.back().line;
        return fail(fmt::format("an event for tick {}, after the run's end at tick {}",
                                replay.events.back().tick, replay.end.tick));
    }
    return replay;
}

}  // namespace app
