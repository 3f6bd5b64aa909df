/*
 * Puts a fixed set of static calls in front of the current table of clips; the class itself stores
 * nothing.
 */
#include "content/SoundLibrary.h"

#include "engine/core/NameTable.h"

namespace content {
namespace {

using Table = engine::NameTable<engine::AudioClip>;

}  // namespace

// The clip comes by value and is moved on into the table.
void SoundLibrary::Register(const std::string& name, engine::AudioClip clip) {
    Table::Current().Register(name, std::move(clip));
}

engine::AudioClip SoundLibrary::Find(std::string_view name) {
    return Table::Current().Find(name);
}

bool SoundLibrary::Contains(std::string_view name) {
    return Table::Current().Contains(name);
}

void SoundLibrary::Clear() {
    Table::Current().Clear();
}

}  // namespace content
