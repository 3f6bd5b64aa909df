#pragma once

#include <exception>
#include <string>

namespace engine {

// nlohmann's message for a JSON error as one printable line: without its "[json.exception...] "
// prefix, and with any byte of the input it quotes that is not printable ASCII shown as \xNN.
[[nodiscard]] std::string JsonErrorMessage(const std::exception& error);

}  // namespace engine
