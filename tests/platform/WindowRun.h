#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// The game program in a virtual X server of its own (xvfb-run, a 720x1280 screen unless told
// otherwise), with SDL's dummy audio and the leak checker's suppressions, and a fresh temporary
// folder for what it writes.
class WindowRun {
public:
    struct Outcome {
        bool exited = false;  // it ended by itself rather than by a signal
        int exitCode = -1;
        std::string output;  // its stdout and stderr together
    };

    // The first of two X display numbers this process may use at or above base: parallel test
    // processes keep to their own, so that they do not race for one.
    [[nodiscard]] static int FirstDisplay(int base);
    // The path in single quotes, as one word of the shell's command line.
    [[nodiscard]] static std::string Quoted(const std::filesystem::path& path);

    // Empties (or makes) the temporary folder named by the prefix and the display number.
    // `screen` is the virtual screen as Xvfb takes it, WxHxDEPTH.
    WindowRun(const std::string& prefix, int display, std::string screen = "720x1280x24");

    [[nodiscard]] const std::filesystem::path& folder() const noexcept { return m_Folder; }

    // Runs the program with these arguments (already quoted for the shell). `environment` is put
    // before the command as shell assignments, each followed by a space.
    [[nodiscard]] Outcome Run(const std::string& arguments, const std::string& environment = "") const;

private:
    int m_Display;
    std::string m_Screen;
    std::filesystem::path m_Folder;
};

}  // namespace testing_support
