/*
 * Keeps one process-wide pointer to the file system in use. An Override swaps it and later
 * restores the previous one, so nested guards must end in reverse order.
 */
#include "game/data/FileSystem.h"

#include "game/data/PosixFileSystem.h"

namespace game {

namespace {

FileSystem*& CurrentSlot() {
    static PosixFileSystem real;
    static FileSystem* current = &real;
    return current;
}

}  // namespace

FileSystem& FileSystem::Current() {
    return *CurrentSlot();
}

FileSystem::Override::Override(FileSystem& replacement) : m_Previous(CurrentSlot()) {
    CurrentSlot() = &replacement;
}

FileSystem::Override::~Override() {
    CurrentSlot() = m_Previous;
}

}  // namespace game
