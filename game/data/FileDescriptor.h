#pragma once

#include <utility>

#include "game/data/FileSystem.h"

namespace game {

// Owns one file descriptor (-1 for none) of a file system, and closes it there.
class FileDescriptor {
public:
    FileDescriptor(FileSystem& fileSystem, int fd) noexcept : m_FileSystem(&fileSystem), m_Fd(fd) {}
    ~FileDescriptor() {
        if (m_Fd >= 0) m_FileSystem->Close(m_Fd);
    }
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_FileSystem(other.m_FileSystem), m_Fd(std::exchange(other.m_Fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (m_Fd >= 0) m_FileSystem->Close(m_Fd);
            m_FileSystem = other.m_FileSystem;
            m_Fd = std::exchange(other.m_Fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const noexcept { return m_Fd; }
    explicit operator bool() const noexcept { return m_Fd >= 0; }
    // Closes now; a delayed write error can only show up here, so a writer must check it. The
    // descriptor is gone whatever the answer (Linux frees it even when close is interrupted).
    int Close() noexcept { return m_FileSystem->Close(std::exchange(m_Fd, -1)); }

private:
    FileSystem* m_FileSystem;
    int m_Fd;
};

}  // namespace game
