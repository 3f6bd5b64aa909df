#pragma once

#include <iosfwd>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameStart.h"
#include "app/MatchResult.h"

namespace app {

class ReplaySession;

// Plays the game without a window or audio device, through a Session that nobody watches: it
// reports what it loaded and what the save holds, then runs the scene chain from the start scene
// tick after tick, the bot (if asked for) playing the player's side, until the requested frames
// or matches (by default a minute of game time, or ten minutes per match), writing one line per
// finished match and a last line with the frames run. Returns the exit code: 1 for an invalid
// asset (reported on `err` with the file, field and rule), 2 for a choice flag that names no
// choice, 3 when the requested matches did not finish within the frames. With `results`, what
// each finished match told goes there too. With a replay session the run records, or plays a
// recording back (its input instead of the bot's, for as many ticks as were recorded: 2 when it
// differs). With `prepared`, the sounds and pictures are taken from there instead of made afresh.
int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& err,
                std::vector<MatchResult>* results = nullptr, ReplaySession* replay = nullptr,
                const PreparedContent* prepared = nullptr);

}  // namespace app
