// Every kind of bad input the program meets (flags, parameter assets, save files) in one
// catalogue. Each row names the input, the exit code and what the one error line must say; every
// row is also checked for a crash and for a lost save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/core/Application.h"
#include "engine/core/LogCapture.h"
#include "game/data/SaveData.h"
#include "support/TestFiles.h"

// Plays a table of rows one at a time, each against a fresh folder on disk. A row's preparation
// breaks something in the folder, the data folder's entries are noted, and the arguments then go
// to the parser, to a headless run in this process or to the real executable. All three ways end
// in the same Outcome, so one set of checks serves them: no crash, the exit code, the printed
// line, and then what became of the save. Rows share the process and the folder's path, which is
// built from the process id, so a row's folder must be gone and the persistent data path reset
// before the next row starts.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;
using testing_support::ReadFile;

// The save each row starts from unless its preparation replaces it. It holds progress that is not
// zero, so a run that dropped or rewrote it would show up in the comparison of bytes.
constexpr const char* kGoodSave = R"({"stage_clear_count":7,"stage_data":[{"level":0,"clear_count":7}]})";
// The name a damaged save is expected to be kept under. A row whose folder already holds a file of
// this name must give another one in keptAs.
constexpr const char* kBadName = "savedata.json.bad";
// A name for the last value of a row, where a bare true would tell the reader nothing.
constexpr bool kSkipAsRoot = true;

// These names are relative to the assets folder. They are literals, so the preparations and rows
// can hold the bare pointers for as long as they like.
constexpr const char* kRules = "GameLevelDesignParam.json";
constexpr const char* kMotion = "MotionParam.json";
constexpr const char* kSE = "SEParam.json";
constexpr const char* kEffect = "EffectParam.json";
constexpr const char* kTouch = "TouchParam.json";
constexpr const char* kBoot = "BootOptionParam.json";
constexpr const char* kGauge = "PowerGaugeParam.json";
// The two pictures differ in size (96 x 96 here, 800 x 400 wanted for the next one), which lets
// one row copy this over the other to get a sound PNG of the wrong size.
constexpr const char* kMarkerOn = "pictures/hud_marker_on.png";
constexpr const char* kWin = "pictures/hud_result_win.png";

// How a row is run.
enum class Via {
    // Gets only the arguments the row lists, with no default folders added, and never starts a
    // game.
    Parse,    // ParseCommandLine in this process
    // Quicker than a process of its own, but state that lives as long as the process carries over
    // from row to row, so a row that changes an asset cannot use it.
    Run,      // RunHeadless in this process, on the shipped assets
    Program,  // the flipduel executable: assets are loaded once per process, so a bad asset needs its own
};

// What must become of the player's save file.
enum class Save {
    Untouched,    // still there byte for byte, nothing kept aside
    KeptAside,    // the damaged file is kept whole where the warning says; a won match saved a new record
    CarriedOver,  // it loaded as written, and the won match counted on from it
};

// A private folder per row: "assets" holds a copy of the shipped assets, "data" a good save.
class Folder {
public:
    Folder()
        : m_Root(fs::temp_directory_path() / ("flipduel-badinput-" + std::to_string(::getpid()))),
          m_Assets(m_Root / "assets"),
          m_Data(m_Root / "data") {
        // Clears what an earlier process with the same id may have left behind; otherwise old
        // files would mix with the new ones. The data folder is made next because that also
        // creates the root, which the copy needs: fs::copy makes the assets folder itself but not
        // its parents.
        Remove();
        fs::create_directories(m_Data);
        fs::copy(FLIPDUEL_ASSET_DIR, m_Assets, fs::copy_options::recursive);
        Write(m_Data / "savedata.json", kGoodSave);
    }
    // Runs at the end of each row, also when its checks failed, so the next row can use the same
    // path.
    ~Folder() { Remove(); }
    // A copy would name the same folder on disk, and the first of the two to be destroyed would
    // delete it under the other.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    [[nodiscard]] const fs::path& root() const noexcept { return m_Root; }
    [[nodiscard]] const fs::path& assets() const noexcept { return m_Assets; }
    [[nodiscard]] const fs::path& data() const noexcept { return m_Data; }

    // "{root}", "{assets}" and "{data}" stand for the folders in a row's arguments and messages.
    [[nodiscard]] std::string Expand(std::string text) const {
        // Both a row's arguments and the messages it expects pass through here, since the real
        // path is known only while the test runs. With a root of /tmp/flipduel-badinput-42,
        // "5:{root}/a.png" becomes "5:/tmp/flipduel-badinput-42/a.png".
        const std::pair<const char*, const fs::path*> names[] = {
            {"{root}", &m_Root}, {"{assets}", &m_Assets}, {"{data}", &m_Data}};
        for (const auto& [name, path] : names) {
            // Replaces each occurrence, not just the first. Text without a placeholder comes back
            // unchanged.
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
                text.replace(at, std::string_view(name).size(), path->string());
        }
        return text;
    }

    // Puts exactly these bytes in place of whatever has the name now, a folder with its contents
    // included. The view carries its length and the stream is binary, so NUL bytes and line ends
    // reach the disk as given; a caller with NUL bytes must build the string with an explicit
    // length.
    static void Write(const fs::path& file, std::string_view bytes) {
        fs::remove_all(file);
        std::ofstream(file, std::ios::binary) << bytes;
    }

private:
    void Remove() const {
        // A row may have taken every permission away; give them back so that the folder can go.
        std::error_code ignored;
        // With an error code the iterator of a missing root is simply the end iterator, so the
        // first clean-up of a new path does nothing and does not throw.
        for (auto it = fs::recursive_directory_iterator(m_Root, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            // The rights come back while the iterator stands on an entry, before increment steps
            // into it. Done later, a folder that cannot be opened would end or cut short the walk.
            // They are added to what is there, not put in its place.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        // Errors are dropped because the destructor calls this too, and an exception leaving a
        // destructor would end the whole test program.
        fs::remove_all(m_Root, ignored);
    }

    // Must stay declared before the two folders below: members are initialised in the order of
    // their declaration, and both paths are built from this one.
    fs::path m_Root;
    fs::path m_Assets;
    fs::path m_Data;
};

// A folder's entries by name, each with its bytes (a sub-folder with its own entries), so that a
// file moved aside can be compared with what it was.
std::map<std::string, std::string> Entries(const fs::path& folder) {
    // A directory is listed in no particular order; the sorted map makes two snapshots of the same
    // folder equal whatever order the system gives.
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::string content;
        if (entry.is_directory()) {
            // Flattens a sub-folder into one string, so it compares like a file. A folder holding
            // inside.txt with the text "keep me" becomes "[inside.txt]keep me", which stays the
            // same when the folder is renamed.
            for (const auto& [name, bytes] : Entries(entry.path())) content += "[" + name + "]" + bytes;
        } else {
            content = ReadFile(entry.path());
        }
        entries[entry.path().filename().string()] = content;
    }
    return entries;
}

// Splits text at line ends and drops empty lines, so that "a\n\nb\n" gives two lines. The test
// counts these to hold a fault to one line, and a blank line must not upset that count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// What a run came to: its exit code and the lines it printed about a fault.
struct Outcome {
    // Also used for ends that are no crash in the strict sense: an exception, a process that did
    // not start or did not finish, or a parse result that contradicts itself. The text is shown
    // when the row fails.
    std::string crash;  // empty when it ended normally
    int exitCode = 0;
    std::vector<std::string> errorLines;
};

// Runs the parser alone and turns its result into an Outcome. An exception is caught and noted as
// a crash, so one bad row does not stop the rows after it.
Outcome Parse(const std::vector<std::string>& args) {
    Outcome outcome;
    try {
        const app::ParseResult parsed = app::ParseCommandLine(args);
        outcome.exitCode = parsed.exitCode;
        // With exit code 0 a message is no fault, so it is not counted among the error lines.
        if (parsed.exitCode != 0) outcome.errorLines = Lines(parsed.message);
        // A caller decides by the options whether to start the game, so a result with both options
        // and an error code would let a bad flag through.
        if (parsed.options && parsed.exitCode != 0) outcome.crash = "options and an error at once";
    } catch (const std::exception& e) {
        outcome.crash = std::string("exception: ") + e.what();
    }
    return outcome;
}

// As main() runs a headless game; the log's warnings and errors are the lines a player would see.
Outcome RunInProcess(const std::vector<std::string>& args) {
    // Unlike a plain parse this goes on to play the game. Faults can come from three places, the
    // parser's message, the error stream and the log, and all are gathered into one list so that
    // the same fault reported twice counts as two lines.
    Outcome outcome;
    try {
        const app::ParseResult parsed = app::ParseCommandLine(args);
        // No options means there is nothing to run. The parser's exit code and message are then
        // the whole outcome, and the persistent data path has not been touched.
        if (!parsed.options) {
            outcome.exitCode = parsed.exitCode;
            outcome.errorLines = Lines(parsed.message);
            return outcome;
        }
        // Must exist before the game runs, so that warnings logged while the save is loaded are
        // caught.
        engine::LogCapture log;
        // Arguments adds --data-dir to each row run this way that does not name one, so the game
        // reads and writes the row's own save and not the one of whoever runs the test.
        if (parsed.options->dataDir) engine::Application::SetPersistentDataPath(*parsed.options->dataDir);
        std::ostringstream out;
        std::ostringstream err;
        outcome.exitCode = app::RunHeadless(*parsed.options, out, err);
        // The path belongs to the whole process. It is put back here and again in the handler
        // below, because an exception from the run skips this line and the next row would start
        // with a path to a deleted folder.
        engine::Application::ResetPersistentDataPath();
        outcome.errorLines = Lines(err.str());
        for (const engine::LogCapture::Line& line : log.lines()) {
            // The levels are ordered, so this takes warnings, errors and anything graver.
            // Information lines are part of a normal run and would break the rows that expect no
            // output.
            if (line.level >= spdlog::level::warn) outcome.errorLines.push_back(line.text);
        }
    } catch (const std::exception& e) {
        engine::Application::ResetPersistentDataPath();
        outcome.crash = std::string("exception: ") + e.what();
    }
    return outcome;
}

// Starts the executable as a child process, waits for its end with a time limit and reads back
// what it wrote to its error stream. The child ends with its row, so an asset broken for one row
// cannot influence another.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& folder) {
    // Lies in the root, beside the data folder and not in it, so it does not turn up among the
    // entries that are compared afterwards.
    const fs::path errFile = folder / "stderr.txt";
    // By convention the first argument is the program's own name; the row's arguments follow it.
    std::vector<std::string> argv = {FLIPDUEL_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // The pointers lead into the strings of argv, so argv must not change from here until the
    // child has been started. The null pointer after them marks the end of the list, which carries
    // no count.
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These take effect in the child only. Normal output is thrown away, and errors go to a file
    // instead of a pipe, so the child cannot block on a full pipe that nobody is reading.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // The child inherits the test's environment. Failure is told by the return value, an error
    // number, and not through errno.
    const int spawned = posix_spawn(&pid, FLIPDUEL_EXECUTABLE, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    // There is no child to wait for in this case, so the function must leave before the waiting
    // loop.
    if (spawned != 0) {
        outcome.crash = "cannot start " FLIPDUEL_EXECUTABLE;
        return outcome;
    }
    // A start-up that waits for ever (a pipe in place of an asset, say) counts as a crash too.
    int status = 0;
    // The steady clock is used because a change of the system's time must not shorten or stretch
    // the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With WNOHANG the call returns 0 at once while the child is still running, which leaves this
    // loop free to look at the clock.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // The second wait, after the kill, collects the ended child so that it does not stay
        // behind as a zombie. Without WNOHANG it blocks, but only until the signal has taken
        // effect.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            outcome.crash = "still running after 30 s";
            return outcome;
        }
        // Keeps the loop from using a whole core, yet is short enough to add little to each of the
        // many rows.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status)) outcome.crash = "killed by signal " + std::to_string(WTERMSIG(status));
    // WEXITSTATUS has a meaning only after a normal exit. For a child ended by a signal -1 is put
    // here, a code that no row expects, so the exit code check fails along with the crash check.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.errorLines = Lines(ReadFile(errFile));
    return outcome;
}

// Breaks a file of the row's folder.
using Prepare = std::function<void(const Folder&)>;

// One case of the catalogue, filled in by position. Most rows stop after says and take the
// defaults for the rest; a row that sets skipAsRoot has to spell out save and keptAs as well,
// since a value in the middle cannot be left out.
struct Row {
    // Also put into the trace of each failed check, which is how a failure is matched to its row.
    const char* input;  // what is wrong with it
    Via via;
    Prepare prepare;                // null for a flag alone
    std::vector<std::string> args;  // --data-dir and --assets default to the row's folders
    int exitCode;
    std::vector<const char*> says;  // fragments of the one line printed; none: nothing may be printed
    Save save = Save::Untouched;
    // For KeptAside the name the old save must be found under; for the other two kinds the name
    // that must not newly appear.
    const char* keptAs = kBadName;
    bool skipAsRoot = false;  // root reads what a permission forbids
};

// Fills in the placeholders and adds the folders a run needs. A Program row with the arguments
// --headless --frames 1 ends up with --data-dir and the row's data folder, then --assets and its
// assets folder, behind them.
std::vector<std::string> Arguments(const Row& row, const Folder& folder) {
    std::vector<std::string> args;
    for (const std::string& arg : row.args) args.push_back(folder.Expand(arg));
    // A parser row tests just the flags it lists; nothing is played, so no folder has to be
    // supplied.
    if (row.via == Via::Parse) return args;
    // Compares whole arguments, so a flag is found only when its value is a separate argument. A
    // row that wrote --data-dir=x would get the default added as a second one.
    const auto has = [&](const char* flag) {
        return std::find(args.begin(), args.end(), flag) != args.end();
    };
    // A row that names its own folder keeps it, as the one with a file for its data folder must;
    // adding the default would give the flag twice.
    if (!has("--data-dir")) args.insert(args.end(), {"--data-dir", folder.data().string()});
    // In this process the assets are the shipped ones, loaded once.
    if (row.via == Via::Program && !has("--assets"))
        args.insert(args.end(), {"--assets", folder.assets().string()});
    return args;
}

// Row preparations.
Prepare WriteFile(const char* file) {
    // Goes into the root, so neither the assets nor the data entries change. Rows then name this
    // file where a folder is wanted, or as a parent of the path they give.
    return [=](const Folder& f) { Folder::Write(f.root() / file, "not a folder"); };
}
Prepare WriteAsset(const char* file, std::string bytes) {
    // The lambda keeps its own copy of the bytes, since it runs long after the table was built and
    // the argument is gone by then.
    return [=](const Folder& f) { Folder::Write(f.assets() / file, bytes); };
}
Prepare CutAsset(const char* file, std::size_t length) {
    return [=](const Folder& f) {
        // The file is read in full before Write removes it, as arguments are evaluated ahead of
        // the call. The length must be below the file's size: substr with a larger one returns
        // everything and the asset would stay intact.
        Folder::Write(f.assets() / file, ReadFile(f.assets() / file).substr(0, length));
    };
}
Prepare FolderInPlaceOf(const char* file) {
    return [=](const Folder& f) {
        // The old file has to go first, because a folder cannot be created under a name that is
        // taken.
        fs::remove(f.assets() / file);
        fs::create_directory(f.assets() / file);
    };
}
Prepare PipeInPlaceOf(const char* file) {
    return [=](const Folder& f) {
        fs::remove(f.assets() / file);
        // A failed assertion leaves only this lambda; the row still runs and its other checks may
        // then fail as well. Opening a pipe to read normally blocks until someone writes to it, so
        // a program that merely opened the asset would hang until the time limit.
        ASSERT_EQ(::mkfifo((f.assets() / file).c_str(), 0644), 0);
    };
}
// Changes one thing in the shipped asset and leaves the other values as they are, so the message
// the row expects can come only from that change. The layout of the text is not kept, as the file
// is written anew from the parsed value.
Prepare EditAsset(const char* file, std::function<void(json&)> change) {
    return [=](const Folder& f) {
        json value = json::parse(ReadFile(f.assets() / file));
        change(value);
        Folder::Write(f.assets() / file, value.dump(2));
    };
}
// Replaces the good save. The row of 2 MiB shows how its message comes about: 23 bytes of JSON and
// 2 << 20 = 2097152 spaces make the 2097175 bytes it names.
Prepare WriteSave(std::string bytes) {
    return [=](const Folder& f) { Folder::Write(f.data() / "savedata.json", bytes); };
}
// Wraps the inner text in that many pairs of brackets: Nested(2, "1") is "[[1]]". The result is
// well-formed, so a depth of 100000 tests the handling of depth and not of syntax.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

// The wins a save file holds; -1 when it is no save file.
int Wins(const std::string& text) {
    try {
        // An empty file counts as no progress and is not parsed, which is why a win on top of an
        // empty save must give 1.
        return text.empty() ? 0 : game::SaveData::FromJson(text).stage_clear_count;
    } catch (const std::exception&) {
        return -1;
    }
}

// Compares the data folder with the entries noted before the run. It uses EXPECT throughout, so a
// lost save and a wrong new record are both reported for the same row.
void CheckSave(const Row& row, const std::map<std::string, std::string>& before, const fs::path& data) {
    const std::map<std::string, std::string> after = Entries(data);
    const auto entry = [&](const std::string& name) {
        const auto it = after.find(name);
        // A missing entry gives a text of its own instead of an exception from the map, so the
        // failure message says what happened.
        return it == after.end() ? std::string("(missing)") : it->second;
    };
    // Whatever else was in the folder stays as it was.
    for (const auto& [name, content] : before) {
        // The save itself is left out because its fate depends on the row and is judged below. An
        // older savedata.json.bad is covered here: it must keep its content when a second damaged
        // save is set aside.
        if (name != "savedata.json") {
            EXPECT_EQ(entry(name), content) << name;
        }
    }
    const std::string saved = entry("savedata.json");
    switch (row.save) {
        case Save::Untouched:
            EXPECT_EQ(saved, before.at("savedata.json"));
            // Compares presence before and after instead of asking for absence, so the check also
            // holds in a folder that had such a file from the start.
            EXPECT_EQ(after.count(row.keptAs), before.count(row.keptAs));
            break;
        case Save::KeptAside:
            // What is kept must equal the damaged save as the preparation left it. This works for
            // a folder too, since Entries turns its contents into one string.
            EXPECT_EQ(entry(row.keptAs), before.at("savedata.json"));
            // Nothing could be read from the damaged save, so the game counts from zero and the
            // one match won makes 1.
            EXPECT_EQ(Wins(saved), 1) << saved;
            break;
        case Save::CarriedOver:
            // The count goes up by the one match won, whatever it was: the row with -5 must end at
            // -4, and the empty save goes from 0 to 1. Starting over from zero would give 1 in
            // both, so the negative row is the one that tells the two apart.
            EXPECT_EQ(Wins(saved), Wins(before.at("savedata.json")) + 1) << saved;
            EXPECT_EQ(after.count(row.keptAs), 0u);
            break;
    }
}

// Builds the table, adds a row for each window-only flag and then runs all rows in one loop. A
// failed check does not end the test, so a single run shows each row that is wrong.
TEST(BadInputTest, EachBadInputStopsOrWarnsWithOneLineAndLosesNoSave) {
    // One frame is enough for rows whose fault must stop the program at the start; if the fault
    // were missed, the run would still end quickly with exit code 0 and the row would fail.
    const std::vector<std::string> kOneFrame = {"--headless", "--frames", "1"};
    // A won match saves: the point where a damaged save file could be written over.
    const std::vector<std::string> kWinAMatch = {
        "--headless", "--autoplay=perfect", "--matches", "1", "--seed", "1"};
    // Takes the list by value and extends the copy, so the shared lists stay as they are:
    // with(kOneFrame, {"--bogus"}) is --headless --frames 1 --bogus.
    const auto with = [](std::vector<std::string> args, std::initializer_list<const char*> more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // The two kinds of fault have separate exit codes, so a row also proves that the fault was
    // taken for the right kind. A damaged save is neither: the game plays on and ends with 0.
    constexpr int kBadFlag = 2;
    constexpr int kBadAsset = 1;
    constexpr int kPlays = 0;
    // The one warning names the file, the reason and where the file is kept.
    const char* kSaveFile = "\"{data}/savedata.json\"";
    const char* kKeptAs = "\"{data}/savedata.json.bad\"";

    // clang-format off
    std::vector<Row> rows = {
        // The command line.
        {"an unknown flag", Via::Program, nullptr, with(kOneFrame, {"--bogus"}),
         kBadFlag, {"flipduel: The following argument was not expected: --bogus"}},
        {"a negative frame count", Via::Parse, nullptr, {"--frames", "-1"},
         kBadFlag, {"--frames: must be a whole number from 0 to 2147483647 (is -1)"}},
        {"a frame count that is a word", Via::Parse, nullptr, {"--frames", "abc"},
         kBadFlag, {"--frames:", "(is abc)"}},
        {"a frame count beyond 32 bits", Via::Parse, nullptr, {"--frames", "99999999999"},
         kBadFlag, {"--frames:", "(is 99999999999)"}},
        {"a flag without its value", Via::Parse, nullptr, {"--frames"},
         kBadFlag, {"--frames", "missing"}},
        {"a flag given twice", Via::Parse, nullptr, {"--frames", "1", "--frames", "2"},
         kBadFlag, {"--frames"}},
        {"a seed that is a word", Via::Parse, nullptr, {"--seed", "abc"},
         kBadFlag, {"--seed: must be a whole number from 0 to 18446744073709551615 (is abc)"}},
        {"a negative seed", Via::Parse, nullptr, {"--seed", "-1"},
         kBadFlag, {"--seed:", "(is -1)"}},
        {"a seed beyond 64 bits", Via::Parse, nullptr, {"--seed", "99999999999999999999999"},
         kBadFlag, {"--seed:", "(is 99999999999999999999999)"}},
        {"an unknown bot", Via::Parse, nullptr, {"--autoplay=bogus"},
         kBadFlag, {"--autoplay: bogus not in {perfect,random,miss}"}},
        {"a window of no size", Via::Parse, nullptr, {"--window", "0x0"},
         kBadFlag, {"--window: expected WIDTHxHEIGHT with sizes from 1 to 16384, got 0x0"}},
        {"a window wider than any display", Via::Parse, nullptr, {"--window", "99999x1"},
         kBadFlag, {"--window:", "got 99999x1"}},
        {"a window size beyond 32 bits", Via::Parse, nullptr, {"--window", "99999999999x1"},
         kBadFlag, {"--window:", "got 99999999999x1"}},
        {"a window size that is a word", Via::Parse, nullptr, {"--window", "abc"},
         kBadFlag, {"--window:", "got abc"}},
        {"a timed screenshot without its frame", Via::Parse, nullptr, {"--screenshot-at", "bad"},
         kBadFlag, {"--screenshot-at: expected FRAME:FILE with a frame from 1 to 2147483647, got bad"}},
        {"a timed screenshot at frame 0", Via::Parse, nullptr, {"--screenshot-at", "0:{root}/a.png"},
         kBadFlag, {"--screenshot-at:", "got 0:"}},
        {"a timed screenshot beyond 32 bits", Via::Program, nullptr,
         with(kOneFrame, {"--screenshot-at", "99999999999:{root}/a.png"}),
         kBadFlag, {"--screenshot-at:", "got 99999999999:"}},
        {"an unknown start scene", Via::Parse, nullptr, {"--start-scene=Nope"},
         kBadFlag, {"--start-scene: Nope not in {Boot,Debug}"}},
        {"an unknown log level", Via::Parse, nullptr, {"--log-level=loud"},
         kBadFlag, {"--log-level: loud not in {info,warning,error,off}"}},
        {"an unknown app-events mode", Via::Parse, nullptr, {"--app-events", "maybe"},
         kBadFlag, {"--app-events:"}},
        {"a negative match count", Via::Parse, nullptr, {"--matches", "-1"},
         kBadFlag, {"--matches:", "(is -1)"}},
        {"a data folder that is a file", Via::Program, WriteFile("afile"),
         with(kOneFrame, {"--data-dir", "{root}/afile"}),
         kBadFlag, {"--data-dir: {root}/afile is a file, not a folder"}},
        {"a data folder below a file", Via::Parse, WriteFile("afile"), {"--data-dir", "{root}/afile/below"},
         kBadFlag, {"--data-dir: {root}/afile is a file, not a folder"}},
        // The setting screen's choices.
        {"a level the rule book does not have", Via::Run, nullptr,
         with(kOneFrame, {"--autoplay=perfect", "--level", "Impossible"}),
         kBadFlag, {"flipduel: --level: no choice is called \"Impossible\"; the choices are Easy, Normal, Hard, "
                    "#1 to #3, random or all"}},
        {"a lead past the last position", Via::Run, nullptr, with(kOneFrame, {"--autoplay=miss", "--lead", "#3"}),
         kBadFlag, {"--lead: no choice is called \"#3\"; the choices are 2, 3, #1 to #2, random or all"}},
        {"position 0", Via::Run, nullptr, with(kOneFrame, {"--autoplay=miss", "--bottle", "#0"}),
         kBadFlag, {"--bottle: no choice is called \"#0\"; the choices are 150 ml, 2000 ml,"}},
        {"an unknown water in a balance run", Via::Program, nullptr,
         {"--headless", "--autoplay=perfect", "--level", "all", "--water", "55%"},
         kBadFlag, {"--water: no choice is called \"55%\"; the choices are 10%, 20%,", "90%, Random, #1 to #10"}},
        {"a choice with nobody to make it", Via::Parse, nullptr, {"--headless", "--level", "Hard"},
         kBadFlag, {"flipduel: --level needs --autoplay: the bot makes the choice on the setting screen"}},
        {"a balance run in a window", Via::Parse, nullptr, {"--autoplay=perfect", "--sweep"},
         kBadFlag, {"flipduel: a balance run plays headless; add --headless"}},
        {"a report of a plain run", Via::Parse, nullptr,
         {"--headless", "--autoplay=perfect", "--report", "{root}/r.csv"},
         kBadFlag, {"flipduel: --report needs a balance run (all in a choice, --sweep or several strategies)"}},
        {"a report in a folder that does not exist", Via::Parse, nullptr,
         {"--headless", "--autoplay=all", "--report", "{root}/nowhere/r.csv"},
         kBadFlag, {"--report: the folder {root}/nowhere does not exist"}},
        {"no worker processes", Via::Parse, nullptr, {"--headless", "--autoplay=all", "--jobs", "0"},
         kBadFlag, {"--jobs: must be a whole number from 1 to 256 (is 0)"}},
        {"an unknown bot in a list", Via::Parse, nullptr, {"--autoplay=perfect,best"},
         kBadFlag, {"--autoplay: best not in {perfect,random,miss}"}},
        {"a screenshot in a folder that does not exist", Via::Parse, nullptr,
         {"--screenshot", "{root}/nowhere/a.png"},
         kBadFlag, {"--screenshot: the folder {root}/nowhere does not exist"}},
        {"a screenshot below a file", Via::Parse, WriteFile("afile"), {"--screenshot", "{root}/afile/a.png"},
         kBadFlag, {"--screenshot: {root}/afile is a file, not a folder"}},
        {"a screenshot in a folder nobody may write", Via::Parse,
         [](const Folder& f) {
             fs::create_directory(f.root() / "locked");
             // Replaces the permissions, leaving the owner without the right to write. The
             // folder's clean-up adds it back.
             fs::permissions(f.root() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         },
         {"--screenshot", "{root}/locked/a.png"},
         kBadFlag, {"--screenshot: the folder {root}/locked cannot be written"},
         Save::Untouched, kBadName, kSkipAsRoot},
        {"a timed screenshot in a folder that does not exist", Via::Program, nullptr,
         {"--frames", "1", "--screenshot-at", "5:{root}/nowhere/a.png"},
         kBadFlag, {"--screenshot-at: the folder {root}/nowhere does not exist"}},
        {"a replay with a bot to play it", Via::Parse, nullptr,
         {"--headless", "--replay", "r.txt", "--autoplay=random"},
         kBadFlag, {"flipduel: --autoplay does not go with --replay: the recording decides"}},
        {"a replay for a number of frames", Via::Parse, nullptr,
         {"--headless", "--replay", "r.txt", "--frames", "9"},
         kBadFlag, {"flipduel: --frames does not go with --replay: the recording decides"}},
        {"a replay anyway without a replay", Via::Parse, nullptr, {"--headless", "--replay-anyway"},
         kBadFlag, {"flipduel: --replay-anyway needs --replay"}},
        {"a recording of a balance run", Via::Parse, nullptr,
         {"--headless", "--autoplay=all", "--record", "{root}/r.txt"},
         kBadFlag, {"flipduel: --record records one run, not a balance run"}},
        {"a hash trace of a balance run", Via::Parse, nullptr,
         {"--headless", "--sweep", "--autoplay=miss", "--hash-every", "1"},
         kBadFlag, {"flipduel: --hash-every traces one run, not a balance run"}},
        {"a hash trace every 0 ticks", Via::Parse, nullptr, {"--headless", "--hash-every", "0"},
         kBadFlag, {"--hash-every"}},
        {"a recording into a folder that does not exist", Via::Parse, nullptr,
         {"--headless", "--record", "{root}/nowhere/r.txt"},
         kBadFlag, {"--record: the folder {root}/nowhere does not exist"}},
        {"a replay file that does not exist", Via::Program, nullptr,
         {"--headless", "--replay", "{root}/none.txt"},
         kBadFlag, {"flipduel: {root}/none.txt: no such replay file"}},
        {"a replay file that is a folder", Via::Program, nullptr, {"--headless", "--replay", "{assets}"},
         kBadFlag, {"flipduel: {assets}: not a file"}},
        {"a replay file that is no replay", Via::Program, nullptr,
         {"--headless", "--replay", "{assets}/TouchParam.json"},
         kBadFlag, {"flipduel: {assets}/TouchParam.json:1: not a flipduel replay"}},
        {"a window flag with --headless", Via::Program, nullptr, with(kOneFrame, {"--notch"}),
         kBadFlag, {"flipduel: --notch needs a window; leave out --headless"}},
        {"an asset folder that does not exist", Via::Parse, nullptr, {"--assets", "{root}/nowhere"},
         kBadFlag, {"--assets:", "{root}/nowhere"}},
        {"an asset folder that is a file", Via::Parse, WriteFile("afile"), {"--assets", "{root}/afile"},
         kBadFlag, {"--assets:", "{root}/afile"}},

        // The parameter assets.
        {"a missing asset", Via::Program, [](const Folder& f) { fs::remove(f.assets() / kMotion); },
         kOneFrame, kBadAsset,
         {"flipduel: invalid asset: {assets}/MotionParam.json: cannot be read: No such file"}},
        {"an empty asset", Via::Program, WriteAsset(kSE, ""), kOneFrame,
         kBadAsset, {"{assets}/SEParam.json: malformed JSON", "unexpected end of input"}},
        {"an asset that is not JSON", Via::Program, WriteAsset(kTouch, "flick: 0.3\n"), kOneFrame,
         kBadAsset, {"{assets}/TouchParam.json: malformed JSON: parse error at line 1"}},
        {"a truncated asset", Via::Program, CutAsset(kEffect, 120), kOneFrame,
         kBadAsset, {"{assets}/EffectParam.json: malformed JSON"}},
        {"an array instead of an object", Via::Program, WriteAsset(kBoot, R"(["GameSetting"])"), kOneFrame,
         kBadAsset, {"{assets}/BootOptionParam.json: (top level): must be a JSON object"}},
        {"a field of the wrong type", Via::Program,
         EditAsset(kRules, [](json& j) { j["m_ThrowMinPower"] = "low"; }), kOneFrame,
         kBadAsset, {"{assets}/GameLevelDesignParam.json: m_ThrowMinPower: must be a number (is \"low\")"}},
        {"a value out of its range", Via::Program,
         EditAsset(kRules, [](json& j) { j["m_SuccessWarningAngle"] = 200; }), kOneFrame,
         kBadAsset, {"GameLevelDesignParam.json: m_SuccessWarningAngle: must lie in [0, 180] (is 200)"}},
        {"an unknown key", Via::Program, EditAsset(kMotion, [](json& j) { j["m_ThrowPowr"] = 1; }),
         kOneFrame, kBadAsset, {"MotionParam.json: m_ThrowPowr: is not a field of this asset"}},
        {"an empty list of levels", Via::Program,
         EditAsset(kRules, [](json& j) { j["m_EnemyLevelParams"] = json::array(); }),
         kOneFrame, kBadAsset,
         {"GameLevelDesignParam.json: m_EnemyLevelParams: needs at least 1 entries (has 0)"}},
        {"a power table missing for a bottle", Via::Program,
         EditAsset(kRules, [](json& j) { j["m_WaterParams"][0]["m_NeedPowers"].erase(1); }),
         kOneFrame, kBadAsset,
         {"GameLevelDesignParam.json: m_WaterParams[0].m_NeedPowers: ",
          "needs one entry per bottle type (2) (has 1)"}},
        {"a gauge table missing for a bottle", Via::Program,
         EditAsset(kGauge, [](json& j) { j["m_SuccessDatas"].erase(1); }),
         kOneFrame, kBadAsset, {"PowerGaugeParam.json: m_SuccessDatas: needs at least 2 entries (has 1)"}},
        {"the largest throw no larger than the smallest", Via::Program,
         EditAsset(kRules, [](json& j) { j["m_ThrowMaxPower"] = j["m_ThrowMinPower"]; }),
         kOneFrame, kBadAsset,
         {"GameLevelDesignParam.json: m_ThrowMaxPower: must be greater than m_ThrowMinPower (50) (is 50)"}},
        {"an unknown sound clip", Via::Program,
         EditAsset(kSE, [](json& j) { j["m_SoundEffects"][0]["m_Clip"] = "se_fanfare"; }),
         kOneFrame, kBadAsset,
         {"SEParam.json: m_SoundEffects[0].m_Clip: no sound clip is registered as \"se_fanfare\""}},
        {"an unknown effect template", Via::Program,
         EditAsset(kEffect, [](json& j) { j["m_Effects"][0]["m_Template"] = "EffectRainbow"; }),
         kOneFrame, kBadAsset,
         {"EffectParam.json: m_Effects[0].m_Template: ",
          "no object template is registered as \"EffectRainbow\""}},
        {"an unknown enumeration member", Via::Program,
         EditAsset(kSE, [](json& j) { j["m_SoundEffects"][1]["m_SEType"] = "Fanfare"; }),
         kOneFrame, kBadAsset,
         {"SEParam.json: m_SoundEffects[1].m_SEType: must be a member of SEParam.SEType (is \"Fanfare\")"}},
        {"a scene name that no scene answers to", Via::Program,
         EditAsset(kBoot, [](json& j) { j["m_ReleaseSceneName"] = "GameSettings"; }),
         kOneFrame, kBadAsset,
         {"flipduel: invalid asset: {assets}/BootOptionParam.json: m_ReleaseSceneName: "
          "no scene is registered as \"GameSettings\""}},
        {"a scene name that leads back to boot", Via::Program,
         EditAsset(kBoot, [](json& j) { j["m_ReleaseSceneName"] = "Boot"; }),
         kOneFrame, kBadAsset,
         {"flipduel: invalid asset: {assets}/BootOptionParam.json: m_ReleaseSceneName: ",
          "not the entry scene \"Boot\" itself"}},
        {"NaN, which JSON does not have", Via::Program, WriteAsset(kMotion, R"({"m_ThrowPower": NaN})"),
         kOneFrame, kBadAsset, {"{assets}/MotionParam.json: malformed JSON"}},
        {"a number too large for a double", Via::Program, WriteAsset(kMotion, R"({"m_ThrowPower": 1e400})"),
         kOneFrame, kBadAsset, {"{assets}/MotionParam.json: malformed JSON", "1e400"}},
        {"a number too large for a float", Via::Program, WriteAsset(kMotion, R"({"m_ThrowPower": 1e300})"),
         kOneFrame, kBadAsset, {"MotionParam.json: m_ThrowPower: must be a finite number"}},
        {"an integer beyond 64 bits", Via::Program,
         EditAsset(kRules, [](json& j) { j["m_NeedWinRoundMin"] = 18446744073709551615u; }),
         kOneFrame, kBadAsset,
         {"GameLevelDesignParam.json: m_NeedWinRoundMin: ",
          "must fit a 32-bit integer (is 18446744073709551615)"}},
        {"deep nesting", Via::Program, WriteAsset(kMotion, R"({"m_ThrowPower": )" + Nested(100000) + "}"),
         kOneFrame, kBadAsset, {"{assets}/MotionParam.json: nested more than 64 levels deep"}},
        {"invalid UTF-8", Via::Program, WriteAsset(kMotion, "{\"m_Throw\xff\": 1}"), kOneFrame,
         kBadAsset, {"{assets}/MotionParam.json: malformed JSON", "UTF-8"}},
        {"a folder in place of an asset", Via::Program, FolderInPlaceOf(kTouch), kOneFrame,
         kBadAsset, {"{assets}/TouchParam.json: cannot be read: it is a folder, not a file"}},
        {"a pipe in place of an asset", Via::Program, PipeInPlaceOf(kTouch), kOneFrame,
         kBadAsset, {"{assets}/TouchParam.json: cannot be read: it is not a regular file"}},
        {"an asset nobody may read", Via::Program,
         [](const Folder& f) { fs::permissions(f.assets() / kTouch, fs::perms::none); }, kOneFrame,
         kBadAsset, {"{assets}/TouchParam.json: cannot be read: Permission denied"},
         Save::Untouched, kBadName, kSkipAsRoot},

        // The pictures, which the headless run loads as the window does.
        {"a missing picture", Via::Program, [](const Folder& f) { fs::remove(f.assets() / kMarkerOn); },
         kOneFrame, kBadAsset,
         {"flipduel: invalid asset: {assets}/pictures/hud_marker_on.png: cannot be read: No such file"}},
        {"a picture that is not a PNG", Via::Program, WriteAsset(kMarkerOn, "<svg/>"), kOneFrame,
         kBadAsset, {"flipduel: invalid asset: {assets}/pictures/hud_marker_on.png: not a readable picture"}},
        {"a truncated picture", Via::Program, CutAsset(kWin, 200), kOneFrame,
         kBadAsset, {"{assets}/pictures/hud_result_win.png: not a readable picture"}},
        {"a picture of another size", Via::Program,
         [](const Folder& f) {
             // The copy is a picture that can be read, so only the check of its size can refuse
             // it. The overwrite option is needed because the target already exists.
             fs::copy_file(f.assets() / kMarkerOn, f.assets() / kWin, fs::copy_options::overwrite_existing);
         },
         kOneFrame, kBadAsset,
         {"{assets}/pictures/hud_result_win.png: is 96 x 96 pixels; the layout needs 800 x 400"}},

        // The save file: no reason to stop, but it is set aside whole before a save replaces it.
        {"a save file that is not JSON", Via::Run, WriteSave("stage_clear_count=12"), kWinAMatch,
         kPlays, {"Save file \"{data}/savedata.json\" could not be loaded (", "invalid literal",
                  "it will be kept as \"{data}/savedata.json.bad\""}, Save::KeptAside},
        {"a truncated save file", Via::Run,
         WriteSave(R"({"stage_clear_count":12,"stage_data":[{"level":0,"clear_count":)"), kWinAMatch,
         kPlays, {kSaveFile, "unexpected end of input", kKeptAs}, Save::KeptAside},
        {"a count of the wrong type", Via::Run, WriteSave(R"({"stage_clear_count":"12"})"), kWinAMatch,
         kPlays, {kSaveFile, "\"stage_clear_count\" is not a 32-bit integer", kKeptAs}, Save::KeptAside},
        {"a list of the wrong type", Via::Run,
         WriteSave(R"({"stage_clear_count":1,"stage_data":{"level":0}})"), kWinAMatch,
         kPlays, {kSaveFile, "\"stage_data\" is not an array", kKeptAs}, Save::KeptAside},
        {"a save file that is an array", Via::Run, WriteSave(R"([{"level":0,"clear_count":12}])"), kWinAMatch,
         kPlays, {kSaveFile, "not a JSON object", kKeptAs}, Save::KeptAside},
        {"a count beyond 32 bits", Via::Run, WriteSave(R"({"stage_clear_count":4294967296})"), kWinAMatch,
         kPlays, {kSaveFile, "is not a 32-bit integer", kKeptAs}, Save::KeptAside},
        {"a count too large for a double", Via::Run, WriteSave(R"({"stage_clear_count":1e400})"), kWinAMatch,
         kPlays, {kSaveFile, "1e400", kKeptAs}, Save::KeptAside},
        {"binary garbage", Via::Run,
         WriteSave(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)), kWinAMatch,
         kPlays, {kSaveFile, "it contains NUL bytes", kKeptAs}, Save::KeptAside},
        {"NUL bytes only", Via::Run, WriteSave(std::string(4096, '\0')), kWinAMatch,
         kPlays, {kSaveFile, "it contains NUL bytes", kKeptAs}, Save::KeptAside},
        {"a save file of 2 MiB", Via::Run, WriteSave(R"({"stage_clear_count":5})" + std::string(2 << 20, ' ')),
         kWinAMatch, kPlays, {kSaveFile, "it is 2097175 bytes, more than the 1048576 a save file may hold", kKeptAs},
         Save::KeptAside},
        {"invalid UTF-8 in a save file", Via::Run,
         WriteSave("{\"stage_clear_count\":3,\"x\":\"\xff\"}"), kWinAMatch,
         kPlays, {kSaveFile, "UTF-8", kKeptAs}, Save::KeptAside},
        {"deep nesting in a save file", Via::Run,
         WriteSave(R"({"stage_data":)" + Nested(100000) + "}"), kWinAMatch,
         kPlays, {kSaveFile, "is not an object", kKeptAs}, Save::KeptAside},
        {"a folder named savedata.json", Via::Run,
         [](const Folder& f) {
             // The file has to make way before a folder can take its name. The folder gets a file
             // inside so that the check can tell a folder moved whole from one that was replaced
             // by an empty one.
             fs::remove(f.data() / "savedata.json");
             fs::create_directory(f.data() / "savedata.json");
             Folder::Write(f.data() / "savedata.json" / "inside.txt", "keep me");
         },
         kWinAMatch, kPlays, {kSaveFile, "it is a folder, not a file", kKeptAs}, Save::KeptAside},
        {"a damaged save file while an older one is kept aside", Via::Run,
         [](const Folder& f) {
             // With the usual name taken, the newer damage must go to savedata.json.bad.2. The two
             // texts differ, so the checks would notice if one had replaced the other.
             Folder::Write(f.data() / kBadName, "older damage");
             Folder::Write(f.data() / "savedata.json", "newer damage");
         },
         kWinAMatch, kPlays, {kSaveFile, "invalid literal", "\"{data}/savedata.json.bad.2\""},
         Save::KeptAside, "savedata.json.bad.2"},
        // Read as written: the counts are 32-bit signed in the file's format, and an empty file
        // holds no progress.
        {"negative counts", Via::Run,
         WriteSave(R"({"stage_clear_count":-5,"stage_data":[{"level":0,"clear_count":-2}]})"), kWinAMatch,
         kPlays, {}, Save::CarriedOver},
        {"an empty save file", Via::Run, WriteSave(""), kWinAMatch,
         kPlays, {}, Save::CarriedOver},
    };
    // clang-format on
    // Each window-only flag, given with --headless.
    const std::pair<const char*, const char*> windowFlags[] = {{"--screenshot", "{root}/a.png"},
                                                               {"--screenshot-at", "5:{root}/a.png"},
                                                               {"--window", "720x1280"},
                                                               {"--fullscreen", nullptr},
                                                               {"--notch", nullptr},
                                                               {"--key-screens", "{root}"}};
    // A null value marks a flag that takes none; it must not reach the argument list, as a string
    // cannot be made from a null pointer.
    for (const auto& [flag, value] : windowFlags) {
        std::vector<std::string> args = {"--headless", flag};
        if (value != nullptr) args.emplace_back(value);
        // These rows share one description, so the flag in the expected fragments is what tells
        // them apart when one fails.
        rows.push_back({"a window flag with --headless",
                        Via::Parse,
                        nullptr,
                        args,
                        kBadFlag,
                        {flag, " needs a window; leave out --headless"}});
    }

    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        // Permissions do not hold root back, so the fault such a row sets up would not exist. The
        // row is passed over before its folder is made.
        if (row.skipAsRoot && ::geteuid() == 0) continue;
        // Lives for one turn of the loop, so its destructor clears the path before the next row
        // builds its folder there.
        const Folder folder;
        if (row.prepare) row.prepare(folder);
        // Taken after the preparation, so that a damaged save is what later has to be found again.
        // Taken earlier, it would hold the good save and each KeptAside row would fail.
        const std::map<std::string, std::string> before = Entries(folder.data());
        const std::vector<std::string> args = Arguments(row, folder);

        const Outcome outcome = row.via == Via::Parse ? Parse(args)
                                : row.via == Via::Run ? RunInProcess(args)
                                                      : RunProgram(args, folder.root());
        // An empty text means a normal end. Comparing the text itself, and not just whether it is
        // empty, puts the reason into the failure message.
        EXPECT_EQ(outcome.crash, "");
        EXPECT_EQ(outcome.exitCode, row.exitCode);
        std::string printed;
        for (const std::string& line : outcome.errorLines) printed += line + "\n";
        // A save that is read as written must not cause a warning, so even one line is a failure
        // here.
        if (row.says.empty()) {
            EXPECT_EQ(printed, "");
        } else if (outcome.errorLines.size() != 1) {
            // Fragments are not looked for in this case, since they could be spread over several
            // lines. The full output is shown instead.
            ADD_FAILURE() << "expected one line, got:\n" << printed;
        } else {
            // Fragments are expanded because the printed line holds real paths. Each must occur
            // somewhere in the line, but their order is not checked, which lets a row leave out
            // wording that comes from a library.
            for (const char* fragment : row.says) EXPECT_THAT(printed, HasSubstr(folder.Expand(fragment)));
        }
        // Runs for rows with a bad flag or asset as well: a run that stops early must not have
        // touched the save either. It has to come before the folder goes out of scope and is
        // deleted.
        CheckSave(row, before, folder.data());
    }
}

}  // namespace
