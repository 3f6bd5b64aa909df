#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/FileSystem.h"
#include "game/data/PosixFileSystem.h"

namespace testing_support {

enum class FileCall {
    Open,
    CreateTemp,
    Stat,
    LinkStat,
    FileStat,
    Read,
    Write,
    Sync,
    Close,
    Lock,
    Rename,
    Unlink,
    MakeFolders,
    ListFolder
};

// The real file calls, of which one can be made to fail; it also counts what was opened and read.
class FaultyFileSystem final : public game::FileSystem {
public:
    // The file a call is about: the path it names, or for a call on a descriptor the file that
    // was opened; for a rename, the file renamed.
    using Target = std::function<bool(const std::filesystem::path&)>;

    // The next call of this kind about a file that `target` accepts fails with `error`, once.
    void FailNext(FileCall call, Target target, int error);
    // Whether that call has come.
    [[nodiscard]] bool Failed() const noexcept { return !m_Fault && m_Armed; }

    [[nodiscard]] int Opens(const std::filesystem::path& file) const;
    [[nodiscard]] std::size_t BytesRead(const std::filesystem::path& file) const;

    int Open(const std::filesystem::path& path, int flags) override;
    int CreateTemp(std::string& pattern, int flags) override;
    int Stat(const std::filesystem::path& path, struct stat& status) override;
    int LinkStat(const std::filesystem::path& path, struct stat& status) override;
    int FileStat(int fd, struct stat& status) override;
    ssize_t Read(int fd, void* buffer, std::size_t size) override;
    ssize_t Write(int fd, const void* data, std::size_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int Lock(int fd, int operation) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Unlink(const std::filesystem::path& path) override;
    int MakeFolders(const std::filesystem::path& path) override;
    int ListFolder(const std::filesystem::path& path, std::vector<std::string>& names) override;

private:
    struct Fault {
        FileCall call;
        Target target;
        int error;
    };

    // True (with errno set) when this call is the one to fail.
    bool Fails(FileCall call, const std::filesystem::path& file);
    [[nodiscard]] std::filesystem::path FileOf(int fd) const;
    int Opened(int fd, const std::filesystem::path& file);

    game::PosixFileSystem m_Real;
    std::optional<Fault> m_Fault;
    bool m_Armed = false;
    std::map<int, std::filesystem::path> m_Descriptors;
    std::map<std::filesystem::path, int> m_Opens;
    std::map<std::filesystem::path, std::size_t> m_BytesRead;
};

}  // namespace testing_support
