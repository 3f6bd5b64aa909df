#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The page's address as the command line, for ParseCommandLine: each key=value of the query is
// --key=value, and a key alone is the flag --key, so "?autoplay=perfect&seed=1&notch" means
// --autoplay=perfect --seed=1 --notch. Keys and values are decoded as browsers encode them (%XX
// escapes, '+' for a space); an escape that is not one stays as it stands. A leading '?' and
// empty pieces ("&&") are skipped; an empty value stays empty ("level=" is --level=).
[[nodiscard]] std::vector<std::string> UrlQueryToArguments(std::string_view query);

// The first of the arguments that has no place in the browser, as one line for the player:
// what needs a window of its own, files of its own or several processes (--headless, --window,
// --screenshot, --assets, --record, a balance run, ...). Nothing when all of them do.
[[nodiscard]] std::optional<std::string> RefuseOutsideBrowser(const std::vector<std::string>& args);

}  // namespace app
