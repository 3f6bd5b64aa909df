/*
 * Forwards each call to the current world's table of object templates, so nothing is stored here
 * and switching worlds switches the whole set.
 */
#include "engine/core/Resources.h"

#include "engine/core/NameTable.h"

namespace engine {

void Resources::Register(const std::string& name, ObjectTemplate objectTemplate) {
    NameTable<ObjectTemplate>::Current().Register(name, std::move(objectTemplate));
}

ObjectTemplate Resources::Load(std::string_view name) {
    return NameTable<ObjectTemplate>::Current().Find(name);
}

void Resources::Clear() {
    NameTable<ObjectTemplate>::Current().Clear();
}

}  // namespace engine
