/*
 * Turns a page's query into command-line arguments and picks out those a browser run cannot
 * honour. UrlQueryToArguments cuts the query at '&' and '=' and only then decodes the pieces.
 * RefuseOutsideBrowser splits each argument again at its first '=' and checks the flag against a
 * table, then against the forms that ask for a balance run. No state is kept between calls, and a
 * flag that neither check knows passes without a message.
 */
#include "app/BrowserArguments.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace app {

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit, which Decode tests before it uses the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters: std::tolower is undefined for a negative char other than EOF.
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, 'A'. Each escape yields one byte, so a multi-byte UTF-8
            // character is rebuilt from several escapes.
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            // Skips the two digits; the loop's own ++i passes the '%'.
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The flag an argument names: "--seed=1" names --seed.
std::string_view FlagOf(std::string_view argument) {
    return argument.substr(0, argument.find('='));
}

// Empty both for "--level" and for "--level=".
std::string_view ValueOf(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    return equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
}

bool IsAll(std::string_view value) {
    // The size is checked first, since std::equal reads three characters of "all" only if value
    // has three.
    return value.size() == 3 && std::equal(value.begin(), value.end(), "all", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// A balance run plays thousands of matches in worker processes.
bool AsksForBalanceRun(std::string_view argument) {
    const std::string_view flag = FlagOf(argument);
    if (flag == "--sweep" || flag == "--jobs" || flag == "--report") return true;
    const std::string_view value = ValueOf(argument);
    // A comma means several strategies: "--autoplay=perfect,random" is a balance run,
    // "--autoplay=perfect" is not.
    if (flag == "--autoplay") return IsAll(value) || value.find(',') != std::string_view::npos;
    return (flag == "--level" || flag == "--lead" || flag == "--bottle" || flag == "--water") && IsAll(value);
}

// Flags that need what a page does not have, and why.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kDesktopFlags{{
    {"--headless", "the browser always shows the game"},
    {"--window", "the page's size is the game's"},
    {"--fullscreen", "the page's size is the game's"},
    {"--screenshot", "the page writes no files"},
    {"--screenshot-at", "the page writes no files"},
    {"--key-screens", "the page writes no files"},
    {"--record", "the page writes no files"},
    {"--replay", "the page reads no files of the player's"},
    {"--replay-anyway", "the page reads no files of the player's"},
    {"--data-dir", "the page keeps the save where the browser keeps its data"},
    {"--assets", "the assets are packed into the page"},
    {"--watch-assets", "the assets are packed into the page"},
}};

}  // namespace

std::vector<std::string> UrlQueryToArguments(std::string_view query) {
    if (query.starts_with('?')) query.remove_prefix(1);
    std::vector<std::string> arguments;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view piece = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (piece.empty()) continue;
        // Split before decoding, so an escaped separator stays data: "a=b%26c" becomes "--a=b&c".
        const std::size_t equals = piece.find('=');
        std::string argument = "--" + Decode(piece.substr(0, equals));
        if (equals != std::string_view::npos) argument += "=" + Decode(piece.substr(equals + 1));
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::optional<std::string> RefuseOutsideBrowser(const std::vector<std::string>& args) {
    for (const std::string& argument : args) {
        const std::string_view flag = FlagOf(argument);
        for (const auto& [name, why] : kDesktopFlags) {
            // The whole flag must match, whatever its value.
            if (flag == name)
                return "flipduel: " + std::string(name) +
                       " does not apply in the browser: " + std::string(why);
        }
        if (AsksForBalanceRun(argument))
            return "flipduel: " + std::string(flag) +
                   " asks for a balance run, which plays on the desktop: flipduel --headless " + argument;
    }
    return std::nullopt;
}

}  // namespace app
