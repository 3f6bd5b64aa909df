#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/AssetReader.h"

namespace engine {

// An asset of type T read from its JSON text: malformed JSON names `file`, and the parsed document
// goes to T::Read(document, file, context...), the class's own reader.
template <class T, class... Context>
[[nodiscard]] T ReadAsset(std::string_view text, const std::string& file, const Context&... context) {
    return T::Read(AssetReader::Parse(text, file), file, context...);
}

}  // namespace engine
