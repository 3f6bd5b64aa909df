#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

// Plays the game without a window or audio device: loads every parameter asset, starts the
// long-lived services and reports what it loaded, then loads the start scene ("Boot") and runs
// the scene chain tick after tick, the bot (if asked for) playing the player's side. It stops
// after the requested frames or matches, writing one line per finished match and a last line
// with the frames run. Returns the exit code: 1 for an invalid asset (reported on `err` with the
// file, field and rule), 3 when the requested matches did not finish within the frames.
int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
