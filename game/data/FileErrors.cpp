/*
 * Turns errno, a phrase and a path into the message for a failed file call.
 */
#include "game/data/FileErrors.h"

#include <system_error>

namespace game {

std::string DescribeErrno(const char* what, const std::filesystem::path& path) {
    const int error = errno;
    return std::string(what) + " \"" + path.string() + "\": " + std::generic_category().message(error);
}

}  // namespace game
