/*
 * Lays out a JSON document by recursion into one shared string. Each container is first judged to
 * fit on one line or not, and its entries follow that choice, while scalars are left to the
 * library's own dump. A parent writes the indentation before an entry; the entry itself indents
 * only its inner lines and closing bracket.
 */
#include "content/AssetJsonWriter.h"

#include <algorithm>

namespace content {

namespace {

constexpr int kIndentStep = 2;

// Strings are primitive and pass; null is too but is refused, so [1, null] is spread over lines.
bool IsPlainValue(const nlohmann::ordered_json& value) {
    return value.is_primitive() && !value.is_null();
}

}  // namespace

std::string AssetJsonWriter::Write(const nlohmann::ordered_json& document) {
    std::string out;
    Append(document, 0, out);
    out += '\n';
    return out;
}

// Only direct entries are looked at: [1, [2]] is spread out, while the [2] inside it stays on one
// line.
bool AssetJsonWriter::IsInline(const nlohmann::ordered_json& value) {
    if (value.is_array()) return std::all_of(value.begin(), value.end(), IsPlainValue);
    if (value.is_object()) {
        return std::all_of(value.begin(), value.end(),
                           [](const nlohmann::ordered_json& v) { return v.is_number(); });
    }
    return true;
}

void AssetJsonWriter::Append(const nlohmann::ordered_json& value, int indent, std::string& out) {
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    const bool isObject = value.is_object();
    const char open = isObject ? '{' : '[';
    const char close = isObject ? '}' : ']';
    if (value.empty()) {
        out += open;
        out += close;
        return;
    }
    const bool inlined = IsInline(value);
    // Objects on one line have spaces inside their braces; arrays do not.
    const std::string inlineOpen = isObject ? std::string{open, ' '} : std::string{open};
    // With braces this is a list of two characters; parentheses would take the first as a repeat
    // count.
    const std::string inlineClose = isObject ? std::string{' ', close} : std::string{close};
    const std::string childIndent(static_cast<std::size_t>(indent + kIndentStep), ' ');
    out += inlined ? inlineOpen : std::string{open, '\n'};
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += inlined ? ", " : ",\n";
        first = false;
        if (!inlined) out += childIndent;
        if (isObject) {
            // Dumping the key as a JSON string gives it its quotes and escapes.
            out += nlohmann::ordered_json(it.key()).dump();
            out += ": ";
        }
        Append(*it, indent + kIndentStep, out);
    }
    if (inlined) {
        out += inlineClose;
    } else {
        out += '\n';
        out.append(static_cast<std::size_t>(indent), ' ');
        out += close;
    }
}

}  // namespace content
