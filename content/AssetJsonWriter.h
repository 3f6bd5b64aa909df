#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace content {

// Writes a parameter asset's JSON as the shipped files are laid out, so that a file read and
// written back unchanged is byte for byte the same: keys in the document's order, two spaces per
// level, an array of plain values (numbers, strings, booleans) and an object of numbers alone on
// one line ("[1, 2]", "{ "time": 0, "value": 0 }"), everything else one entry per line, a
// final newline. Numbers keep their kind: an integer stays "1", a float "1.0" or "0.25".
class AssetJsonWriter {
public:
    [[nodiscard]] static std::string Write(const nlohmann::ordered_json& document);

private:
    static void Append(const nlohmann::ordered_json& value, int indent, std::string& out);
    [[nodiscard]] static bool IsInline(const nlohmann::ordered_json& value);
};

}  // namespace content
