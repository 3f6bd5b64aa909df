/*
 * Names each directory by process id and a running counter, so parallel test processes and several
 * objects within one process get separate folders.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace battle_test {

// A private folder for a test's own assets, removed with it.
class TempDir {
public:
    TempDir() : m_Path(Fresh()) {}
    ~TempDir() {
        // The error_code overload is used because an exception leaving a destructor would end the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_Path; }

private:
    static std::filesystem::path Fresh() {
        static int counter = 0;
        auto dir = std::filesystem::temp_directory_path() /
                   ("flipduel-battle-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears leftovers from an earlier process that had the same id.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::filesystem::path m_Path;
};

}  // namespace battle_test
