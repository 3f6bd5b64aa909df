/*
 * Runs the flipduel program through the shell, waits for it to end and returns its exit code with
 * the text of both output streams; a second function picks the hash lines out of such text.
 */
#include "app/HeadlessProgram.h"

#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "platform/WindowRun.h"
#include "support/TestFiles.h"

namespace testing_support {

HeadlessProgram::Outcome HeadlessProgram::Run(const std::filesystem::path& folder,
                                              const std::string& arguments) {
    const std::filesystem::path out = folder / "out.txt";
    const std::filesystem::path err = folder / "err.txt";
    const std::string command = WindowRun::Quoted(FLIPDUEL_EXECUTABLE) + " --headless --data-dir " +
                                WindowRun::Quoted(folder / "data") + " " + arguments + " > " +
                                WindowRun::Quoted(out) + " 2> " + WindowRun::Quoted(err);
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only after a normal exit, hence the test before it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

std::vector<std::string> ReplayHashLines(const std::string& output) {
    std::vector<std::string> lines;
    // The line end is required but sits outside the group, so a line cut short is skipped and a
    // whole one is returned without it.
    const std::regex line(
        R"((match \d+ hash [0-9a-f]{16} at tick \d+|state hash [0-9a-f]{16} after \d+ ticks)\n)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        lines.push_back((*it)[1]);
    return lines;
}

}  // namespace testing_support
