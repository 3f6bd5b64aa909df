/*
 * Turns a JSON Schema file into a tree of plain nodes that an editor can query without touching
 * JSON. ForAsset derives the schema's path, parses the text and hands the whole document to Build,
 * which recurses through references, properties and array items. The document travels down
 * unchanged beside the current subschema because references are looked up from its root. The
 * finished tree holds its own copies, so the parsed JSON is dropped on return.
 */
#include "content/AssetSchema.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/AssetReader.h"

namespace content {

namespace {

using Json = nlohmann::ordered_json;
using Node = AssetSchema::Node;

// A missing type, a list of types or an unlisted name such as "null" all give Any.
AssetSchema::Type TypeOf(const Json& schema) {
    const auto it = schema.find("type");
    if (it == schema.end() || !it->is_string()) return AssetSchema::Type::Any;
    const std::string& name = it->get_ref<const std::string&>();
    if (name == "object") return AssetSchema::Type::Object;
    if (name == "array") return AssetSchema::Type::Array;
    if (name == "number") return AssetSchema::Type::Number;
    if (name == "integer") return AssetSchema::Type::Integer;
    if (name == "boolean") return AssetSchema::Type::Boolean;
    if (name == "string") return AssetSchema::Type::String;
    return AssetSchema::Type::Any;
}

// Local references only ("#/$defs/Name"), which is all the shipped schemas use.
const Json* Resolve(const Json& document, const Json& schema) {
    const auto ref = schema.find("$ref");
    if (ref == schema.end() || !ref->is_string()) return nullptr;
    const std::string& pointer = ref->get_ref<const std::string&>();
    if (!pointer.starts_with("#")) return nullptr;
    // Dropping the "#" leaves a JSON pointer: "#/$defs/Name" becomes "/$defs/Name", and "#" alone
    // becomes the empty pointer, meaning the whole document.
    const Json::json_pointer path(pointer.substr(1));
    return document.contains(path) ? &document.at(path) : nullptr;
}

// Every nested call adds one to depth, and from 32 on references are no longer followed, so a
// schema that refers to itself still ends.
Node Build(const Json& document, const Json& schema, int depth) {
    Node node;
    // A reference is read first; the referring object's own words then take its place.
    if (const Json* target = Resolve(document, schema); target != nullptr && depth < 32) {
        node = Build(document, *target, depth + 1);
    }
    // Checked first because TypeOf answers Any for a missing type, which would wipe out the one
    // taken from the reference.
    if (schema.contains("type")) node.type = TypeOf(schema);
    if (const auto it = schema.find("title"); it != schema.end() && it->is_string()) node.title = *it;
    if (const auto it = schema.find("description"); it != schema.end() && it->is_string()) node.description = *it;
    if (const auto it = schema.find("minimum"); it != schema.end() && it->is_number()) node.minimum = it->get<double>();
    if (const auto it = schema.find("maximum"); it != schema.end() && it->is_number()) node.maximum = it->get<double>();
    // Only the numeric form counts: exclusiveMinimum 0 stores minimum 0 with the flag set,
    // replacing a minimum read just above.
    if (const auto it = schema.find("exclusiveMinimum"); it != schema.end() && it->is_number()) {
        node.minimum = it->get<double>();
        node.exclusiveMinimum = true;
    }
    if (const auto it = schema.find("exclusiveMaximum"); it != schema.end() && it->is_number()) {
        node.maximum = it->get<double>();
        node.exclusiveMaximum = true;
    }
    if (const auto it = schema.find("enum"); it != schema.end() && it->is_array()) {
        // An own list replaces the referenced one instead of adding to it.
        node.members.clear();
        for (const Json& member : *it) {
            if (member.is_string()) node.members.push_back(member);
        }
    }
    // A negative or fractional count is ignored, leaving any referenced value in place.
    if (const auto it = schema.find("minItems"); it != schema.end() && it->is_number_unsigned())
        node.minItems = it->get<std::size_t>();
    if (const auto it = schema.find("maxItems"); it != schema.end() && it->is_number_unsigned())
        node.maxItems = it->get<std::size_t>();
    if (const auto it = schema.find("properties"); it != schema.end() && it->is_object()) {
        node.fields.clear();
        for (const auto& [name, field] : it->items()) {
            if (name == "$schema") continue;  // only points editors at the schema
            node.fields.push_back({name, Build(document, field, depth + 1)});
        }
    }
    if (const auto it = schema.find("items"); it != schema.end() && it->is_object()) {
        node.items = std::make_unique<Node>(Build(document, *it, depth + 1));
    }
    return node;
}

// Visits a node before its fields and items. Titles the caller already had in the list also count
// as duplicates, so one list can gather several schemas.
void Collect(const Node& node, std::vector<std::string>& titles) {
    if (!node.title.empty() && std::find(titles.begin(), titles.end(), node.title) == titles.end())
        titles.push_back(node.title);
    for (const auto& [name, field] : node.fields) Collect(field, titles);
    if (node.items) Collect(*node.items, titles);
}

}  // namespace

// The pointer leads into this node's own fields, so it lasts only as long as they do.
const AssetSchema::Node* AssetSchema::Node::Field(std::string_view name) const {
    for (const auto& [fieldName, field] : fields) {
        if (fieldName == name) return &field;
    }
    return nullptr;
}

AssetSchema AssetSchema::ForAsset(const std::filesystem::path& assetFolder, std::string_view assetFile) {
    std::string name(assetFile);
    // "Foo.json" has 8 characters and keeps 3, giving "schema/Foo.schema.json"; a name without the
    // extension is used whole.
    if (name.ends_with(".json")) name.resize(name.size() - 5);
    const std::filesystem::path file = assetFolder / "schema" / (name + ".schema.json");
    // With exceptions off, malformed text yields a discarded value, which the next line turns into
    // an error naming the file.
    const Json document = Json::parse(engine::AssetReader::ReadText(file), nullptr, false);
    if (document.is_discarded()) throw engine::AssetError(file.string() + ": is not valid JSON");
    AssetSchema schema;
    schema.m_Root = Build(document, document, 0);
    return schema;
}

void AssetSchema::CollectTitles(std::vector<std::string>& titles) const {
    Collect(m_Root, titles);
}

}  // namespace content
