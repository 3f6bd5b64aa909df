/*
 * Drives a Session from start to exit code in one blocking call.
 */
#include "app/HeadlessRun.h"

#include <ostream>
#include <utility>

#include "app/Session.h"

namespace app {

int RunHeadless(const CommandLine& options, std::ostream& out, std::ostream& err,
                std::vector<MatchResult>* results, ReplaySession* replay, const PreparedContent* prepared) {
    out << "flipduel " << FLIPDUEL_VERSION << " (headless)\n";
    Session session(options, out, err);
    Session::Setup setup{.replay = replay, .unattended = true, .reportStartup = true};
    if (prepared != nullptr) {
        // Each call returns a copy, so `prepared` stays intact for later runs; it must outlive the
        // session's use of these callbacks.
        setup.sounds = [prepared] { return prepared->sounds; };
        setup.pictures = [prepared] { return prepared->pictures; };
    }
    if (const int code = session.Start(std::move(setup)); code != 0) return code;
    while (session.Running()) session.Step();
    // Copied before Finish; a failed start has already returned, leaving `*results` untouched.
    if (results != nullptr) *results = session.matches().results();
    return session.Finish();
}

}  // namespace app
