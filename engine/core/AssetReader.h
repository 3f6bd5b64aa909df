#pragma once

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/core/EnumName.h"
#include "engine/core/Math.h"

namespace engine {

// A parameter asset that cannot be used; the message names the file, the field and the rule.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the fields of one JSON object of a parameter asset into existing values. A missing key
// keeps the value's default; a key of the wrong type, an unknown key or a broken rule throws an
// AssetError of the form "<file>: <field path>: <what is wrong>".
class AssetReader {
public:
    // Reads and parses a JSON file; a missing file or malformed JSON is an AssetError.
    [[nodiscard]] static nlohmann::json ParseFile(const std::filesystem::path& file);
    // The whole file as it is on disk; an AssetError when it cannot be read.
    [[nodiscard]] static std::string ReadText(const std::filesystem::path& file);
    // Parses an asset's text; malformed JSON is an AssetError naming `file`.
    [[nodiscard]] static nlohmann::json Parse(std::string_view text, std::string_view file);
    // A string of the asset as a message shows it: quoted, escaped to printable ASCII, cut short
    // when long, so that a message stays one readable line.
    [[nodiscard]] static std::string Quote(std::string_view text);

    AssetReader(const nlohmann::json& object, std::string file, std::string path = {});
    // The reader refers to the JSON it reads; a temporary would be gone before the first Read.
    AssetReader(nlohmann::json&& object, std::string file, std::string path = {}) = delete;

    void Read(std::string_view key, float& out);
    void Read(std::string_view key, int& out);
    void Read(std::string_view key, bool& out);
    void Read(std::string_view key, std::string& out);
    void Read(std::string_view key, std::vector<float>& out);
    void Read(std::string_view key, Vector3& out);     // [x, y, z]
    void Read(std::string_view key, Quaternion& out);  // [x, y, z, w], stored as written
    void Read(std::string_view key, Color& out);       // [r, g, b] or [r, g, b, a]
    // A list of keys, each {"time", "value", "inTangent", "outTangent"} (tangents default to 0).
    void Read(std::string_view key, AnimationCurve& out);

    [[nodiscard]] bool Has(std::string_view key) const;

    // Calls read(AssetReader&) for a nested object.
    template <class F>
    void ReadObject(std::string_view key, F&& read) {
        if (!Has(key)) return;
        AssetReader child(Field(key), m_File, Path(key));
        read(child);
        child.RejectUnknownKeys();
    }
    // Calls read(AssetReader&, index) for each element of an array of objects; returns the count,
    // or -1 when the key is absent.
    template <class F>
    int ReadArray(std::string_view key, F&& read) {
        if (!Has(key)) return -1;
        const nlohmann::json& array = ArrayField(key);
        const int n = ArraySize(array);
        for (int i = 0; i < n; ++i) {
            AssetReader element(ArrayElement(array, i), m_File, Path(key) + "[" + std::to_string(i) + "]");
            read(element, i);
            element.RejectUnknownKeys();
        }
        return n;
    }

    // Reads an array of records with read(AssetReader&) -> T, each element read into a bare
    // record; absent, `out` keeps its default.
    template <class T, class F>
    void ReadRecords(std::string_view key, std::vector<T>& out, F&& read) {
        std::vector<T> records;
        const int count =
            ReadArray(key, [&](AssetReader& element, int) { records.push_back(read(element)); });
        if (count >= 0) out = std::move(records);
    }

    // A member of an enumeration, written by its name so that the file reads as an editor shows
    // it; required. `enumName` names the enumeration in the message.
    template <NamedEnum E>
    void ReadEnum(std::string_view key, std::string_view enumName, E& out) {
        if (!Has(key)) Fail(key, "is required");
        std::string name;
        Read(key, name);
        if (!TryParseEnum(name, out)) {
            Fail(key, "must be a member of " + std::string(enumName) + " (is " + Quote(name) + ")");
        }
    }

    // Reads a number and holds it, or the default it keeps when absent, to a rule.
    void ReadPositive(std::string_view key, float& out);
    void ReadRange(std::string_view key, float& out, float min, float max);

    // Rules.
    void RequirePositive(std::string_view key, float value) const;
    void RequireRange(std::string_view key, float value, float min, float max) const;
    void RequireMinSize(std::string_view key, std::size_t size, std::size_t minimum) const;
    [[noreturn]] void Fail(std::string_view key, std::string_view rule) const;

    // Every key of the object must have been read: a misspelt field is not silently ignored.
    // The file's top level may also hold "$schema", a string naming its JSON Schema.
    void RejectUnknownKeys() const;

    [[nodiscard]] const std::string& file() const noexcept { return m_File; }

private:
    const nlohmann::json& Field(std::string_view key);
    const nlohmann::json& ArrayField(std::string_view key);
    static int ArraySize(const nlohmann::json& array);
    static const nlohmann::json& ArrayElement(const nlohmann::json& array, int index);
    [[nodiscard]] std::string Path(std::string_view key) const;
    [[noreturn]] void WrongType(std::string_view key, std::string_view expected) const;

    const nlohmann::json& m_Object;
    std::string m_File;
    std::string m_Path;
    std::set<std::string, std::less<>> m_Read;
};

}  // namespace engine
