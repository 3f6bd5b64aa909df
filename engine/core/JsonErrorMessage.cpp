/*
 * Drops the prefix only if its closing bracket is found, then escapes the rest byte by byte.
 */
#include "engine/core/JsonErrorMessage.h"

#include <string_view>

#include <fmt/format.h>

namespace engine {

std::string JsonErrorMessage(const std::exception& error) {
    std::string_view text = error.what();
    if (text.starts_with("[json.exception.")) {
        if (const auto end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c >= 0x20 && c <= 0x7e) {
            out += c;
        } else {
            // The unsigned cast stops sign extension, so byte 0xC3 prints as \xc3 even where char
            // is signed.
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        }
    }
    return out;
}

}  // namespace engine
