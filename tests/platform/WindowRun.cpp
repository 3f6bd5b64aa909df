/*
 * Runs the game through the shell under xvfb-run. The constructor fixes display, screen and
 * folder; each Run builds a command from them, waits for it and reads the log back.
 */
#include "platform/WindowRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "support/TestFiles.h"

namespace testing_support {

int WindowRun::FirstDisplay(int base) {
    // The step of 2 keeps base + 1 free for the same process: pid 20003 with base 3000 gives 3006
    // and 3007.
    return base + static_cast<int>(::getpid() % 20000) * 2;
}

std::string WindowRun::Quoted(const std::filesystem::path& path) {
    // Appended rather than "'" + string: GCC 12 at -O3 warns falsely on that form (-Wrestrict).
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

WindowRun::WindowRun(const std::string& prefix, int display, std::string screen)
    : m_Display(display),
      m_Screen(std::move(screen)),
      m_Folder(std::filesystem::temp_directory_path() / (prefix + std::to_string(display))) {
    // Files left by an earlier run under this name could otherwise pass for new output.
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
}

WindowRun::Outcome WindowRun::Run(const std::string& arguments, const std::string& environment) const {
    const std::filesystem::path log = m_Folder / "log.txt";
    const std::string command =
        "SDL_AUDIODRIVER=dummy " + environment + "LSAN_OPTIONS=suppressions=" + FLIPDUEL_LSAN_SUPPRESSIONS +
        " xvfb-run -a -n " + std::to_string(m_Display) + " -s '-screen 0 " + m_Screen + "' " +
        Quoted(FLIPDUEL_EXECUTABLE) + " " + arguments + " > " + Quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exited = WIFEXITED(status);
    // The status holds an exit code only after a normal exit; otherwise exitCode stays -1.
    if (outcome.exited) outcome.exitCode = WEXITSTATUS(status);
    outcome.output = ReadFile(log);
    return outcome;
}

}  // namespace testing_support
