#include "engine/core/AssetReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

nlohmann::json AssetReader::ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        std::string detail = e.what();
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
        if (const auto pos = detail.find("] "); pos != std::string::npos) detail.erase(0, pos + 2);
        throw AssetError(fmt::format("{}: malformed JSON: {}", file.string(), detail));
    }
}

AssetReader::AssetReader(const nlohmann::json& object, std::string file, std::string path)
    : m_Object(object), m_File(std::move(file)), m_Path(std::move(path)) {
    if (!m_Object.is_object()) {
        throw AssetError(
            fmt::format("{}: {}: must be a JSON object", m_File, m_Path.empty() ? "(top level)" : m_Path));
    }
}

std::string AssetReader::Path(std::string_view key) const {
    return m_Path.empty() ? std::string(key) : m_Path + "." + std::string(key);
}

void AssetReader::Fail(std::string_view key, std::string_view rule) const {
    throw AssetError(fmt::format("{}: {}: {}", m_File, Path(key), rule));
}

void AssetReader::WrongType(std::string_view key, std::string_view expected) const {
    Fail(key, fmt::format("must be {} (is {})", expected, m_Object.find(key)->dump()));
}

bool AssetReader::Has(std::string_view key) const {
    return m_Object.find(key) != m_Object.end();
}

const nlohmann::json& AssetReader::Field(std::string_view key) {
    m_Read.emplace(key);
    return *m_Object.find(key);
}

const nlohmann::json& AssetReader::ArrayField(std::string_view key) {
    const nlohmann::json& value = Field(key);
    if (!value.is_array()) WrongType(key, "an array");
    return value;
}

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
    if (!std::isfinite(static_cast<float>(d))) Fail(key, "must be a finite number");
    out = static_cast<float>(d);
}

void AssetReader::Read(std::string_view key, int& out) {
    if (!Has(key)) return;
    const nlohmann::json& v = Field(key);
    if (!v.is_number_integer()) WrongType(key, "an integer");
    const auto i = v.get<std::int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) Fail(key, "must fit a 32-bit integer");
    out = static_cast<int>(i);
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
    std::vector<float> values;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || !std::isfinite(v[i].get<float>())) {
            Fail(fmt::format("{}[{}]", key, i), fmt::format("must be a number (is {})", v[i].dump()));
        }
        values.push_back(v[i].get<float>());
    }
    out = std::move(values);
}

void AssetReader::Read(std::string_view key, Vector3& out) {
    std::vector<float> v;
    Read(key, v);
    if (!Has(key)) return;
    if (v.size() != 3) Fail(key, "must be an array of 3 numbers [x, y, z]");
    out = Vector3(v[0], v[1], v[2]);
}

void AssetReader::Read(std::string_view key, Quaternion& out) {
    std::vector<float> v;
    Read(key, v);
    if (!Has(key)) return;
    if (v.size() != 4) Fail(key, "must be an array of 4 numbers [x, y, z, w]");
    out = Quaternion(v[3], v[0], v[1], v[2]);
}

void AssetReader::Read(std::string_view key, Color& out) {
    std::vector<float> v;
    Read(key, v);
    if (!Has(key)) return;
    if (v.size() != 3 && v.size() != 4) Fail(key, "must be an array [r, g, b] or [r, g, b, a]");
    out = Color{v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

void AssetReader::Read(std::string_view key, AnimationCurve& out) {
    std::vector<Keyframe> keys;
    const int n = ReadArray(key, [&](AssetReader& k, int) {
        Keyframe frame;
        if (!k.Has("time")) k.Fail("time", "is required");
        if (!k.Has("value")) k.Fail("value", "is required");
        k.Read("time", frame.time);
        k.Read("value", frame.value);
        k.Read("inTangent", frame.inTangent);
        k.Read("outTangent", frame.outTangent);
        keys.push_back(frame);
    });
    if (n < 0) return;
    if (n == 0) Fail(key, "must have at least one key");
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].time < keys[i - 1].time) Fail(key, "keys must be in ascending order of time");
    }
    out = AnimationCurve(std::move(keys));
}

void AssetReader::RequirePositive(std::string_view key, float value) const {
    if (!(value > 0.0f)) Fail(key, fmt::format("must be greater than 0 (is {})", value));
}

void AssetReader::RequireRange(std::string_view key, float value, float min, float max) const {
    if (!(value >= min && value <= max))
        Fail(key, fmt::format("must lie in [{}, {}] (is {})", min, max, value));
}

void AssetReader::RequireMinSize(std::string_view key, std::size_t size, std::size_t minimum) const {
    if (size < minimum) Fail(key, fmt::format("needs at least {} entries (has {})", minimum, size));
}

void AssetReader::RejectUnknownKeys() const {
    for (auto it = m_Object.begin(); it != m_Object.end(); ++it) {
        if (it.key() == "$schema") continue;  // editors' pointer to the schema
        if (!m_Read.contains(it.key())) Fail(it.key(), "is not a field of this asset");
    }
}

}  // namespace engine
