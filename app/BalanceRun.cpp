/*
 * Plays a batch of matches and reports on them. RunBalance loads the assets, has the options
 * expanded into a flat list of matches, plays that list in this process or in forked workers, then
 * prints the results, fills a table and writes a CSV if asked. A match's index in the list ties
 * the steps together: it feeds the seed, decides which worker plays the match, and names its slot
 * in the results. Workers hand their results back through files in a temporary folder, because
 * what a forked process changes in memory stays its own.
 */
#include "app/BalanceRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/BalanceTable.h"
#include "app/ChoicePlan.h"
#include "app/GameStart.h"
#include "app/HeadlessRun.h"
#include "app/MatchCsv.h"
#include "content/ParameterAssets.h"
#include "engine/core/Application.h"
#include "engine/core/AssetReader.h"
#include "engine/core/Runtime.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// What one match of the run is to play.
struct MatchPlan {
    std::uint64_t seed = 0;
    // Index into options.strategies.
    std::size_t strategy = 0;
    // Zero-based indices of level, lead, bottle and water; during planning, -1 marks a row still
    // to be drawn.
    std::array<int, 4> choices{};
    std::array<bool, 4> pickedAtRandom{};
};

// Swallows what a match prints about itself: the run prints its own lines.
class NullBuffer : public std::streambuf {
protected:
    // Returning the character reports it as written, so the stream stays good.
    int overflow(int c) override { return c; }
};

// Every match of the run, in the order of the report: strategy, level, lead, bottle, water,
// then the repeats, each row of choices in the screen's order.
std::vector<MatchPlan> PlanMatches(const CommandLine& options, const ChoicePlan& plan,
                                   const std::array<int, 4>& screenChoices) {
    // One list of candidate indices per row. The run's length is the product of the list sizes,
    // the strategies and the repeats: 2 strategies, 3 levels, one choice in each other row and 5
    // repeats make 2 * 3 * 5 = 30 matches.
    std::array<std::vector<int>, 4> lists;
    for (std::size_t row = 0; row < lists.size(); ++row) {
        const SettingChoice& choice = plan.choices()[row];
        switch (choice.kind()) {
            case SettingChoice::Kind::Screen:
                lists[row] = {screenChoices[row]};
                break;
            case SettingChoice::Kind::Random:
                lists[row] = {-1};  // drawn per match
                break;
            case SettingChoice::Kind::One:
            case SettingChoice::Kind::All:
                lists[row] = choice.indices();
                break;
        }
    }
    // A count of zero or less still plays each combination once.
    const int repeats = options.matches > 0 ? options.matches : 1;
    const std::uint64_t runSeed = options.seed.value_or(0);
    std::vector<MatchPlan> matches;
    for (std::size_t strategy = 0; strategy < options.strategies.size(); ++strategy) {
        for (const int level : lists[0]) {
            for (const int lead : lists[1]) {
                for (const int bottle : lists[2]) {
                    for (const int water : lists[3]) {
                        for (int repeat = 0; repeat < repeats; ++repeat) {
                            MatchPlan match;
                            // matches.size() is the index this match is about to get, so its seed
                            // comes from the run's seed and its place in the plan, whichever
                            // worker plays it.
                            match.seed = MatchSeed(runSeed, matches.size());
                            match.strategy = strategy;
                            match.choices = {level, lead, bottle, water};
                            // The draws work on a copy, so match.seed stays the value the match is
                            // played with and reported under.
                            std::uint64_t pickState = match.seed;
                            for (std::size_t row = 0; row < 4; ++row) {
                                if (match.choices[row] >= 0) continue;
                                // The remainder keeps the draw inside the row's texts: with 5
                                // texts, a draw of 13 picks index 3.
                                match.choices[row] =
                                    static_cast<int>(NextRandom(pickState) % plan.rows()[row].texts.size());
                                match.pickedAtRandom[row] = true;
                            }
                            matches.push_back(match);
                        }
                    }
                }
            }
        }
    }
    return matches;
}

// Plays one match as `--seed S --matches 1` with its choices written out would.
std::optional<MatchResult> PlayMatch(const CommandLine& options, const PreparedContent& prepared,
                                     const MatchPlan& match, std::string& error) {
    CommandLine one = options;
    one.seed = match.seed;
    one.matches = 1;
    one.frames = 0;
    one.sweep = false;
    one.report.reset();
    one.autoplay = options.strategies[match.strategy];
    one.strategies = {one.autoplay};
    std::string* rows[] = {&one.level, &one.lead, &one.bottle, &one.water};
    // Choices are written counting from one, so index 2 becomes "#3".
    for (std::size_t row = 0; row < 4; ++row) *rows[row] = fmt::format("#{}", match.choices[row] + 1);
    NullBuffer nothing;
    std::ostream quiet(&nothing);
    std::ostringstream problems;
    std::vector<MatchResult> results;
    const int code = RunHeadless(one, quiet, problems, &results, nullptr, &prepared);
    // A zero code without exactly one result is a failure too, since the front element is read
    // below.
    if (code != 0 || results.size() != 1) {
        std::string said = problems.str();
        // The text ends up inside the parentheses of PlayShare's message, so its line end is
        // dropped.
        if (!said.empty() && said.back() == '\n') said.pop_back();
        error = fmt::format("seed {}: {}", match.seed, said.empty() ? "no result" : said);
        return std::nullopt;
    }
    MatchResult result = results.front();
    result.pickedAtRandom = match.pickedAtRandom;
    return result;
}

// Plays the matches numbered first, first + step, ... into `results`; false with `error` on
// the first that does not finish.
bool PlayShare(const CommandLine& options, const PreparedContent& prepared, const std::vector<MatchPlan>& matches, std::size_t first,
               std::size_t step, std::vector<std::optional<MatchResult>>& results, std::string& error) {
    // Striding gives workers disjoint slots and shares that differ by at most one match: with 3
    // workers and 8 matches, worker 1 plays indices 1, 4 and 7.
    for (std::size_t k = first; k < matches.size(); k += step) {
        std::string problem;
        results[k] = PlayMatch(options, prepared, matches[k], problem);
        if (!results[k]) {
            error = fmt::format("match {} ({})", k + 1, problem);
            return false;
        }
    }
    return true;
}

// A worker's results, one line per match: its number, then the numbers of its result; the time
// in seconds written so that it reads back exactly.
void WriteShare(const fs::path& file, const std::vector<std::optional<MatchResult>>& results) {
    std::ofstream out(file);
    for (std::size_t k = 0; k < results.size(); ++k) {
        // The vector has a slot for the whole plan, but a worker fills only those of its share.
        if (!results[k]) continue;
        const MatchResult& r = *results[k];
        // ReadShare takes the fields in exactly this order; change both together.
        out << fmt::format("{} {} {} {} {} {} {} {} {} {}", k, r.choices[0], r.choices[1], r.choices[2],
                           r.choices[3], r.scores[0], r.scores[1], r.throws[0], r.throws[1], r.battleTicks);
        for (const auto& side : r.landings) {
            for (const int count : side) out << ' ' << count;
        }
        out << fmt::format(" {}\n", r.seconds);
    }
}

// Merges one worker's file into the shared results; each line goes to the slot its number names,
// so earlier workers' slots are left alone.
bool ReadShare(const fs::path& file, std::vector<std::optional<MatchResult>>& results) {
    std::ifstream in(file);
    std::size_t k = 0;
    while (in >> k) {
        // Refuses a number outside the plan before it is used as an index.
        if (k >= results.size()) return false;
        MatchResult r;
        in >> r.choices[0] >> r.choices[1] >> r.choices[2] >> r.choices[3] >> r.scores[0] >> r.scores[1] >>
            r.throws[0] >> r.throws[1] >> r.battleTicks;
        for (auto& side : r.landings) {
            for (int& count : side) in >> count;
        }
        std::string seconds;
        in >> seconds;
        // One check covers the whole line, because a stream that has failed stays failed through
        // the later reads.
        if (!in) return false;
        r.seconds = std::strtod(seconds.c_str(), nullptr);
        results[k] = r;
    }
    return true;
}

// Shares the matches out over `jobs` forked workers, each saving into its own folder.
bool PlayInWorkers(const CommandLine& options, const PreparedContent& prepared, const std::vector<MatchPlan>& matches, std::size_t jobs,
                   const fs::path& work, std::vector<std::optional<MatchResult>>& results, std::ostream& out,
                   std::ostream& err) {
    // A fork copies text still waiting in the buffers, which a child could then print a second
    // time.
    out.flush();
    err.flush();
    std::vector<pid_t> workers;
    for (std::size_t worker = 0; worker < jobs; ++worker) {
        const fs::path folder = work / std::to_string(worker);
        // Made before the fork, so the child finds its folder ready to write into.
        fs::create_directories(folder);
        const pid_t pid = ::fork();
        if (pid < 0) {
            err << "flipduel: cannot start a worker process: " << std::strerror(errno) << "\n";
            // Workers already started are still waited for below; the short count makes the run
            // fail.
            break;
        }
        if (pid == 0) {
            // Changes the child's path only, so workers do not share one player data folder.
            engine::Application::SetPersistentDataPath(folder / "data");
            std::string error;
            const bool played = PlayShare(options, prepared, matches, worker, jobs, results, error);
            // Written even after a failure, with the matches finished up to then; the exit code
            // tells the parent whether to read it.
            WriteShare(folder / "results", results);
            if (!played) std::ofstream(folder / "error") << error;
            // The parent owns everything else this process holds; nothing of it is torn down here.
            ::_exit(played ? 0 : 3);
        }
        workers.push_back(pid);
    }
    bool ok = workers.size() == jobs;
    // Goes on after a failure, so that no child is still writing when the caller removes the
    // working folder.
    for (std::size_t worker = 0; worker < workers.size(); ++worker) {
        int status = 0;
        ::waitpid(workers[worker], &status, 0);
        const fs::path folder = work / std::to_string(worker);
        std::string error;
        // A worker that left no error file leaves this empty, and the message below then gives no
        // reason.
        std::getline(std::ifstream(folder / "error"), error);
        // The results are read only if the worker exited normally with code 0.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ReadShare(folder / "results", results)) {
            err << "flipduel: worker " << worker + 1 << " failed"
                << (error.empty() ? std::string() : ": " + error) << "\n";
            ok = false;
        }
    }
    return ok;
}

}  // namespace

// Returns 0 when done, 1 for trouble with assets, the working folder or the report, 2 for choices
// that do not fit, and 3 when a match or worker fails.
int RunBalance(const CommandLine& options, std::ostream& out, std::ostream& err) {
    out << "flipduel " << FLIPDUEL_VERSION << " (balance run)\n";
    // Declared outside the block because they are needed after its Runtime is gone.
    std::optional<game::GameLevelDesignParam> rules;
    std::optional<ChoicePlan> plan;
    std::vector<MatchPlan> matches;
    {
        // The assets are checked once, here, before any worker starts; each match then plays in a
        // Runtime of its own.
        engine::Runtime runtime;
        content::ParameterAssets* assets = LoadContent(options, err);
        if (assets == nullptr) return 1;
        std::string error;
        plan = ChoicePlan::FromOptions(options, assets->gameLevelDesignParam(), error);
        if (!plan) {
            err << error << "\n";
            return 2;
        }
        const game::GameTemporaryParam& record = assets->gameTemporaryParam();
        // The order must be that of the plan's rows, as PlanMatches looks both up by the same row
        // number.
        const std::array<int, 4> screenChoices = {record.EnemyLevelIdx(), record.NeedWinSuccessCountIdx(),
                                                  record.BottleTypeIdx(), record.WaterIdx()};
        matches = PlanMatches(options, *plan, screenChoices);
        rules = assets->gameLevelDesignParam();
    }
    // Every match has a world of its own; what its content makes alike is made once.
    PreparedContent prepared;
    try {
        // Made before any fork, so the workers inherit it instead of each preparing their own.
        prepared = PreparedContent::Make(options.assetDir);
    } catch (const engine::AssetError& e) {
        err << "flipduel: invalid asset: " << e.what() << "\n";
        return 1;
    }
    // hardware_concurrency may return 0 when the count is unknown.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // There are never more jobs than matches: 3 matches on 8 cores run as 3 jobs.
    const std::size_t jobs =
        std::min(matches.size(), options.jobs > 0 ? static_cast<std::size_t>(options.jobs) : cores);
    out << "playing " << matches.size() << " matches with " << jobs << (jobs == 1 ? " job\n" : " jobs\n")
        << std::flush;

    std::error_code ignored;
    // mkdtemp replaces the X's in place, so this has to be a writable string; afterwards it holds
    // the folder's real name.
    std::string pattern = (fs::temp_directory_path(ignored) / "flipduel-balance-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        err << "flipduel: cannot make a working folder in " << fs::temp_directory_path(ignored).string()
            << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    const fs::path work = pattern;
    std::vector<std::optional<MatchResult>> results(matches.size());
    const Clock::time_point begin = Clock::now();
    bool played = true;
    if (jobs <= 1) {
        // The data path belongs to the whole process, so the in-process run saves it and puts it
        // back afterwards.
        const fs::path playerData = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(work / "0" / "data");
        std::string error;
        played = PlayShare(options, prepared, matches, 0, 1, results, error);
        engine::Application::SetPersistentDataPath(playerData);
        if (!played) err << "flipduel: " << error << "\n";
    } else {
        played = PlayInWorkers(options, prepared, matches, jobs, work, results, out, err);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    // Comes before the check of `played`, so a failed run also removes its folder.
    fs::remove_all(work, ignored);
    // The loops below read each slot without checking it, so a failed run must stop here.
    if (!played) return 3;

    BalanceTable table(plan->rows()[0].texts, options.strategies);
    // Follows the plan's order, whatever order the workers finished in.
    for (std::size_t k = 0; k < matches.size(); ++k) {
        const std::string& strategy = options.strategies[matches[k].strategy];
        out << results[k]->Describe(static_cast<int>(k + 1), *rules) << ", " << strategy << ", seed "
            << matches[k].seed << "\n";
        table.Add(strategy, *results[k]);
    }
    if (options.report) {
        std::ofstream csv(*options.report, std::ios::binary);
        WriteMatchCsvHeader(csv);
        for (std::size_t k = 0; k < matches.size(); ++k)
            WriteMatchCsvRow(csv, static_cast<int>(k + 1), matches[k].seed,
                             options.strategies[matches[k].strategy], *rules, *results[k]);
        // Flushing pushes out buffered rows, so a file that did not open or a full disk shows up
        // here, before the report is announced.
        if (!csv.flush()) {
            err << "flipduel: cannot write the report " << *options.report << "\n";
            return 1;
        }
        out << "report: " << *options.report << "\n";
    }
    table.Print(out);
    // The lower bound on the time avoids dividing by zero.
    out << fmt::format("played {} matches in {:.2f} s ({:.1f} matches/s) with {} {}\n", matches.size(),
                       seconds, static_cast<double>(matches.size()) / std::max(seconds, 1e-9), jobs,
                       jobs == 1 ? "job" : "jobs");
    return 0;
}

}  // namespace app
