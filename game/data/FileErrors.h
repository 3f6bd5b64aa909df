#pragma once

#include <cerrno>
#include <filesystem>
#include <string>

namespace game {

// "<what> "<path>": <errno's text>", the one line a failed file call comes to. Reads errno before
// anything else can change it.
[[nodiscard]] std::string DescribeErrno(const char* what, const std::filesystem::path& path);

// A signal that lands in a call is no failure: the call is made again. Not for close, which
// frees the descriptor even when interrupted.
template <class Call>
auto RetryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR) return result;
    }
}

}  // namespace game
