#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace app {

class ReplaySession;

// Plays the game in a window: opens it with its GL context and the audio device (silent when
// there is none), starts a Session as every front end does (the sounds and pictures made on
// workers while the window opens, the tuning panel over the assets, the device's input for the
// ticks no bot or replay drives), and runs the frame loop until the window is closed or the
// session stops. With a screenshot file, the last frame drawn is written there. The run is
// recorded into `replay` (or, without one, in memory), so that F5 can save the last match as a
// replay into the data folder; with a replay session that plays a recording back, its input
// drives the run. Returns the exit code.
int RunWindowed(const CommandLine& options, std::ostream& out, std::ostream& err, ReplaySession* replay = nullptr);

}  // namespace app
