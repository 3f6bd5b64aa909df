#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content {

// What a parameter asset's JSON Schema (assets/schema/<Name>.schema.json) says about one value,
// as far as an editor needs it: its kind, its Japanese label, its range, the members of an
// enumeration, the sizes an array may have, and the fields of an object. "$ref"s are resolved,
// and a referring field's own title and description win over the definition's. The rules a
// schema cannot state stay the loader's.
class AssetSchema {
public:
    enum class Type { Any, Object, Array, Number, Integer, Boolean, String };

    struct NamedNode;

    struct Node {
        Type type = Type::Any;
        std::string title;        // the editor's label; may be empty
        std::string description;
        std::optional<double> minimum;
        std::optional<double> maximum;
        bool exclusiveMinimum = false;  // `minimum` itself is not allowed
        bool exclusiveMaximum = false;
        std::vector<std::string> members;  // a string's enumeration
        std::optional<std::size_t> minItems;
        std::optional<std::size_t> maxItems;
        std::vector<NamedNode> fields;  // an object's, in the schema's order
        std::unique_ptr<Node> items;                        // an array's elements

        // The field of that name, or null.
        [[nodiscard]] const Node* Field(std::string_view name) const;
    };

    // A named struct rather than std::pair: a pair of a type still being defined does not
    // compile with clang and libstdc++.
    struct NamedNode {
        std::string name;
        Node node;
    };

    // Reads "<folder>/schema/<asset name>.schema.json" for the asset file "<asset name>.json";
    // throws engine::AssetError naming the schema when it cannot be read.
    [[nodiscard]] static AssetSchema ForAsset(const std::filesystem::path& assetFolder, std::string_view assetFile);

    [[nodiscard]] const Node& root() const noexcept { return m_Root; }
    // Every title in the schema, each once, in the order met (what the editor's font must draw).
    void CollectTitles(std::vector<std::string>& titles) const;

private:
    Node m_Root;
};

}  // namespace content
