#include "engine/core/AssetReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonErrorMessage.h"

namespace engine {

namespace {

constexpr std::size_t kShownValueLength = 80;

bool IsPrintableAscii(char c) {
    return c >= 0x20 && c <= 0x7e;
}

// A key as a message shows it: as written, or quoted and escaped when it would not read as a name.
std::string ShownKey(std::string_view key) {
    // A key such as speed is shown bare; an empty one, or one holding a line break, goes through
    // Quote so that it stays visible on one line.
    if (!key.empty() && std::all_of(key.begin(), key.end(), IsPrintableAscii)) return std::string(key);
    return AssetReader::Quote(key);
}

// A value as a message shows it: escaped to ASCII, and cut short when long.
std::string ShownValue(const nlohmann::json& value) {
    // Invalid UTF-8 is replaced, as the default handler would throw while an error message is
    // being built. The output is pure ASCII, so the cut below cannot split a multi-byte character.
    std::string text = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    if (text.size() > kShownValueLength) text = text.substr(0, kShownValueLength) + "...";
    return text;
}

}  // namespace

std::string AssetReader::Quote(std::string_view text) {
    return ShownValue(nlohmann::json(text));
}

nlohmann::json AssetReader::ParseFile(const std::filesystem::path& file) {
    return Parse(ReadText(file), file.string());
}

std::string AssetReader::ReadText(const std::filesystem::path& file) {
    const auto fail = [&file](std::string_view reason) {
        throw AssetError(fmt::format("{}: cannot be read: {}", file.string(), reason));
    };
    // Only a regular file is opened: a folder would read as empty text, and a pipe or a device
    // would hold start-up for ever.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error) fail(error.message());
    if (std::filesystem::is_directory(status)) fail("it is a folder, not a file");
    if (!std::filesystem::is_regular_file(status)) fail("it is not a regular file");
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(errno != 0 ? std::generic_category().message(errno) : "it cannot be opened");
    // In one read of the file's size: copying the stream buffer goes a byte at a time, which in
    // the browser build took a tenth of its start-up for the pictures.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) fail("its size cannot be read");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    if (in.gcount() != size) fail("it was cut short while reading");
    return text;
}

nlohmann::json AssetReader::Parse(std::string_view text, std::string_view file) {
    // The assets nest a few levels; far deeper input would overflow the stack of the recursive
    // walks over the value (a message quoting it, say).
    constexpr int kMaxDepth = 64;
    // Runs during parsing, so input that is too deep stops there, before the whole value has been
    // built. Returning true keeps the parsed element.
    const auto limitDepth = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth)
            throw AssetError(fmt::format("{}: nested more than {} levels deep", file, kMaxDepth));
        return true;
    };
    // The depth error is an AssetError, not a JSON exception, so it passes through the handler
    // below with its own message.
    try {
        return nlohmann::json::parse(text, limitDepth);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for a double (an out_of_range error).
        throw AssetError(fmt::format("{}: malformed JSON: {}", file, JsonErrorMessage(e)));
    }
}

AssetReader::AssetReader(const nlohmann::json& object, std::string file, std::string path)
    : m_Object(object), m_File(std::move(file)), m_Path(std::move(path)) {
    if (!m_Object.is_object()) {
        throw AssetError(
            fmt::format("{}: {}: must be a JSON object", m_File, m_Path.empty() ? "(top level)" : m_Path));
    }
}

// Key time in a reader whose path is curve[2] becomes curve[2].time; at the top level the key
// stands alone.
std::string AssetReader::Path(std::string_view key) const {
    return m_Path.empty() ? ShownKey(key) : m_Path + "." + ShownKey(key);
}

void AssetReader::Fail(std::string_view key, std::string_view rule) const {
    throw AssetError(fmt::format("{}: {}: {}", m_File, Path(key), rule));
}

// Looks the value up again to quote it, so the key must be present.
void AssetReader::WrongType(std::string_view key, std::string_view expected) const {
    Fail(key, fmt::format("must be {} (is {})", expected, ShownValue(*m_Object.find(key))));
}

bool AssetReader::Has(std::string_view key) const {
    return m_Object.find(key) != m_Object.end();
}

// The key must exist, since the result of find is dereferenced unchecked; callers test Has first.
// Noting the key here is what makes RejectUnknownKeys accept it.
const nlohmann::json& AssetReader::Field(std::string_view key) {
    m_Read.emplace(key);
    return *m_Object.find(key);
}

const nlohmann::json& AssetReader::ArrayField(std::string_view key) {
    const nlohmann::json& value = Field(key);
    if (!value.is_array()) WrongType(key, "an array");
    return value;
}

// The header only forward-declares the JSON type, so its templates reach an array through this
// function and ArrayElement.
int AssetReader::ArraySize(const nlohmann::json& array) {
    return static_cast<int>(array.size());
}

const nlohmann::json& AssetReader::ArrayElement(const nlohmann::json& array, int index) {
    return array[static_cast<std::size_t>(index)];
}

void AssetReader::Read(std::string_view key, float& out) {
    if (!Has(key)) return;
    const nlohmann::json& v = Field(key);
    if (!v.is_number()) WrongType(key, "a number");
    const double d = v.get<double>();
    // Tested after narrowing: 1e39 is a finite double but does not fit a float. The target is
    // assigned only once the value has passed.
    if (!std::isfinite(static_cast<float>(d))) Fail(key, "must be a finite number");
    out = static_cast<float>(d);
}

void AssetReader::Read(std::string_view key, int& out) {
    if (!Has(key)) return;
    const nlohmann::json& v = Field(key);
    // A number written as 3.0 is held as floating point and is refused here, even though its value
    // is whole.
    if (!v.is_number_integer()) WrongType(key, "an integer");
    // Above INT64_MAX the value is held unsigned, and reading it signed would wrap it.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                          : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
    if (!fits) Fail(key, fmt::format("must fit a 32-bit integer (is {})", ShownValue(v)));
    // The range check has passed, so the signed read is exact for unsigned values too.
    out = static_cast<int>(v.get<std::int64_t>());
}

void AssetReader::Read(std::string_view key, bool& out) {
    if (!Has(key)) return;
    const nlohmann::json& v = Field(key);
    if (!v.is_boolean()) WrongType(key, "true or false");
    out = v.get<bool>();
}

void AssetReader::Read(std::string_view key, std::string& out) {
    if (!Has(key)) return;
    const nlohmann::json& v = Field(key);
    if (!v.is_string()) WrongType(key, "a string");
    out = v.get<std::string>();
}

void AssetReader::Read(std::string_view key, std::vector<float>& out) {
    if (!Has(key)) return;
    const nlohmann::json& v = ArrayField(key);
    // Collected apart from the target, so a bad element leaves the old list intact and a good
    // array replaces it whole, even when empty.
    std::vector<float> values;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The type is tested first, because get on a string would throw the JSON library's own
        // exception instead of an AssetError.
        if (!v[i].is_number() || !std::isfinite(v[i].get<float>())) {
            Fail(fmt::format("{}[{}]", key, i), fmt::format("must be a number (is {})", ShownValue(v[i])));
        }
        values.push_back(v[i].get<float>());
    }
    out = std::move(values);
}

void AssetReader::Read(std::string_view key, Vector3& out) {
    std::vector<float> v;
    Read(key, v);
    // An absent key and an empty array both leave v empty. Only the absent key keeps the default;
    // the empty array fails the size check.
    if (!Has(key)) return;
    if (v.size() != 3) Fail(key, "must be an array of 3 numbers [x, y, z]");
    out = Vector3(v[0], v[1], v[2]);
}

void AssetReader::Read(std::string_view key, Quaternion& out) {
    std::vector<float> v;
    Read(key, v);
    if (!Has(key)) return;
    if (v.size() != 4) Fail(key, "must be an array of 4 numbers [x, y, z, w]");
    // The constructor takes w first, while the file puts it last: [0, 0, 0, 1] becomes
    // Quaternion(1, 0, 0, 0).
    out = Quaternion(v[3], v[0], v[1], v[2]);
}

void AssetReader::Read(std::string_view key, Color& out) {
    std::vector<float> v;
    Read(key, v);
    if (!Has(key)) return;
    if (v.size() != 3 && v.size() != 4) Fail(key, "must be an array [r, g, b] or [r, g, b, a]");
    // Three entries mean an opaque colour: [1, 0.5, 0] gets alpha 1.
    out = Color{v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

void AssetReader::Read(std::string_view key, AnimationCurve& out) {
    std::vector<Keyframe> keys;
    const int n = ReadArray(key, [&](AssetReader& k, int) {
        Keyframe frame;
        // Read would silently keep 0 for a missing key, so the two required fields are tested
        // beforehand.
        if (!k.Has("time")) k.Fail("time", "is required");
        if (!k.Has("value")) k.Fail("value", "is required");
        k.Read("time", frame.time);
        k.Read("value", frame.value);
        k.Read("inTangent", frame.inTangent);
        k.Read("outTangent", frame.outTangent);
        keys.push_back(frame);
    });
    // ReadArray gives -1 for an absent key, which keeps the default curve, and 0 for an empty
    // array, which is an error.
    if (n < 0) return;
    if (n == 0) Fail(key, "must have at least one key");
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Checked here because the AnimationCurve constructor would silently sort the keys. Equal
        // times pass and make a jump in the curve.
        if (keys[i].time < keys[i - 1].time) Fail(key, "keys must be in ascending order of time");
    }
    out = AnimationCurve(std::move(keys));
}

void AssetReader::ReadPositive(std::string_view key, float& out) {
    Read(key, out);
    RequirePositive(key, out);
}

void AssetReader::ReadRange(std::string_view key, float& out, float min, float max) {
    Read(key, out);
    RequireRange(key, out, min, max);
}

void AssetReader::RequirePositive(std::string_view key, float value) const {
    // Negated so that NaN fails as well; a test for value <= 0 would let it through.
    if (!(value > 0.0f)) Fail(key, fmt::format("must be greater than 0 (is {})", value));
}

void AssetReader::RequireRange(std::string_view key, float value, float min, float max) const {
    // Both bounds are allowed, and NaN fails because neither comparison holds for it.
    if (!(value >= min && value <= max))
        Fail(key, fmt::format("must lie in [{}, {}] (is {})", min, max, value));
}

void AssetReader::RequireMinSize(std::string_view key, std::size_t size, std::size_t minimum) const {
    if (size < minimum) Fail(key, fmt::format("needs at least {} entries (has {})", minimum, size));
}

// ReadObject and ReadArray call this for the readers they make; whoever makes a top-level reader
// has to call it after reading the last field.
void AssetReader::RejectUnknownKeys() const {
    for (auto it = m_Object.begin(); it != m_Object.end(); ++it) {
        // Editors' pointer to the file's schema: the game ignores it, but only where the schema
        // allows it, at the top of the file, so that both refuse the same files.
        if (it.key() == "$schema" && m_Path.empty()) {
            if (!it.value().is_string()) WrongType(it.key(), "a string");
            continue;
        }
        // A key that was looked at only with Has still counts as unread and is refused.
        if (!m_Read.contains(it.key())) Fail(it.key(), "is not a field of this asset");
    }
}

}  // namespace engine
