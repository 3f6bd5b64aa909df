#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Rect.h"
#include "engine/input/Touch.h"

namespace app {

// What determines a run, and the fingerprints it left, as a small line-oriented text file:
//
//   flipduel-replay 1                     the format
//   version 0.1.0                         the game that recorded it
//   seed 42                               or "none" for the generator's own start
//   random 0a0b0c0d 01020304 ...          the generator at the first tick
//   app-events ok
//   screen 540 960 0 0 540 960 1          size, safe area (x y w h), orientation
//   touchpath 0                           whether Input took the touch path at the start
//   save {"stage_clear_count":0}          the save file the run started with
//   asset GameLevelDesignParam.json 0123456789abcdef   each parameter asset's content hash
//   asset-text TouchParam.json "{\n  ..."  the text an asset started with, for each one that
//                                         changed during the run (as a JSON string)
//   12 touches 1 0 270.5 480 0 0 began    input events, each with the tick it feeds
//   12 mouse 270.5 480
//   12 button 0 1
//   12 touchpath 1
//   12 random 0a0b0c0d 01020304 ...       the generator moved between ticks (the bot drew)
//   12 timescale 0                        the time scale changed between ticks (window hidden)
//   12 screen 720 1280 0 0 720 1280 1     the screen changed between ticks
//   12 asset TouchParam.json "{...}"      a new version of an asset replaced the live values
//                                         in this tick (hot reload, tuning panel)
//   hashes 1 a1b2c3d4... 0123456789abcdef the state after ticks 1-64: 16 bits each, then the
//                                         whole hash after the line's last tick
//   match 1 812 0123456789abcdef          a match finished after tick 812, and the state then
//   end 1600 0123456789abcdef             the run's ticks and its last state
//
// Ticks count from 1. Floats are written in their shortest exact form, so they read back to
// the same bits.
struct ReplayFile {
    static constexpr const char* kFormatLine = "flipduel-replay 1";
    // Ticks per hashes line.
    static constexpr int kTicksPerHashLine = 64;

    struct Screen {
        int width = 0;
        int height = 0;
        engine::Rect safeArea;
        int orientation = 0;
        friend bool operator==(const Screen&, const Screen&) = default;
    };
    struct Asset {
        std::string name;
        std::uint64_t hash = 0;
        int line = 0;
    };
    struct Event {
        enum class Kind { Touches, Mouse, Button, TouchPath, Random, TimeScale, Screen, Asset };
        std::int64_t tick = 0;
        Kind kind = Kind::Mouse;
        // Touches: [firstTouch, firstTouch + touchCount) of `touches`.
        std::uint32_t firstTouch = 0;
        std::uint32_t touchCount = 0;
        engine::Vector2 position{0.0f};  // Mouse
        int button = 0;                  // Button
        bool value = false;              // Button (held), TouchPath
        float timeScale = 1.0f;          // TimeScale
        engine::Random::State random{};  // Random
        ReplayFile::Screen screen;       // Screen
        std::string asset;               // Asset: the file name
        std::string text;                // Asset: its new text
        int line = 0;
    };
    struct Mark {
        int number = 0;  // a match's number; 0 for the end
        std::int64_t tick = 0;
        std::uint64_t hash = 0;
        int line = 0;
    };

    std::string version;
    std::optional<std::uint64_t> seed;
    engine::Random::State random{};
    std::string appEvents = "ok";
    Screen screen;
    bool touchSupported = false;
    std::string saveData;
    std::vector<Asset> assets;
    struct AssetText {
        std::string name;
        std::string text;
    };
    std::vector<AssetText> startTexts;
    std::vector<Event> events;  // in tick order
    std::vector<engine::Touch> touches;
    // After each tick (tick k at k - 1): its hash folded to 16 bits. One line hash per
    // kTicksPerHashLine ticks (the last may hold fewer): the whole hash after its last tick.
    std::vector<std::uint16_t> tickChecks;
    std::vector<Mark> lineHashes;
    std::vector<Mark> matches;
    Mark end;
    // The 16 bits a tick's hash keeps in the file.
    [[nodiscard]] static std::uint16_t Fold(std::uint64_t hash) noexcept {
        return static_cast<std::uint16_t>(hash ^ (hash >> 16) ^ (hash >> 32) ^ (hash >> 48));
    }

    void Write(std::ostream& out) const;
    // The file's replay, or the reason it is none in `error`: one line "FILE:LINE: what" (or
    // "FILE: what" for the file as a whole).
    [[nodiscard]] static std::optional<ReplayFile> Read(const std::filesystem::path& file,
                                                        std::string& error);
};

}  // namespace app
