#pragma once

#include <filesystem>
#include <string>

#include "game/data/FileSystem.h"

namespace game {

// What the save file's place holds.
struct SaveFileContent {
    enum class State {
        Missing,   // no file: a new record
        Text,      // `text` holds the whole file
        Unusable,  // something that is no save file's text is there (see `reason`); keep it aside
        Failed,    // it could not be read (see `reason`); it may be fine another time
    };

    // Opens only a regular file, so that a pipe cannot hold start-up and a device (say a link to
    // /dev/zero) is never read; and reads no more than a save file may hold.
    [[nodiscard]] static SaveFileContent Read(FileSystem& files, const std::filesystem::path& path);

    State state = State::Missing;
    std::string text;
    std::string reason;
};

}  // namespace game
