#include "game/data/SaveDataManager.h"

#include <cerrno>
#include <exception>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

namespace game {

namespace {

// Owns one POSIX file descriptor (-1 for none).
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : m_Fd(fd) {}
    ~FileDescriptor() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const noexcept { return m_Fd; }
    explicit operator bool() const noexcept { return m_Fd >= 0; }
    // Closes now; a delayed write error can only show up here, so a writer must check it.
    int Close() noexcept {
        const int result = ::close(m_Fd);
        m_Fd = -1;
        return result;
    }

private:
    int m_Fd;
};

std::string Describe(const char* what, const std::filesystem::path& path, const std::string& reason) {
    return std::string(what) + " \"" + path.string() + "\": " + reason;
}

std::string Describe(const char* what, const std::filesystem::path& path, int error) {
    return Describe(what, path, std::generic_category().message(error));
}

// Reads errno before anything else can change it.
std::string DescribeErrno(const char* what, const std::filesystem::path& path) {
    const int error = errno;
    return Describe(what, path, error);
}

std::string ReadAll(const FileDescriptor& fd, const std::filesystem::path& path) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) return text;
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(DescribeErrno("cannot read", path));
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

SaveDataManager::Result WriteAndSync(FileDescriptor& fd, const std::string& text,
                                     const std::filesystem::path& path) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return SaveDataManager::Result::Failure(DescribeErrno("cannot write", path));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) return SaveDataManager::Result::Failure(DescribeErrno("cannot sync", path));
    if (fd.Close() != 0) return SaveDataManager::Result::Failure(DescribeErrno("cannot close", path));
    return SaveDataManager::Result::Success();
}

// Makes a rename in the folder survive a power cut. Some file systems cannot sync a folder
// (EINVAL); there is nothing more to do on those.
SaveDataManager::Result SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return SaveDataManager::Result::Failure(DescribeErrno("cannot open the folder", folder));
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        return SaveDataManager::Result::Failure(DescribeErrno("cannot sync the folder", folder));
    }
    return SaveDataManager::Result::Success();
}

}  // namespace

std::filesystem::path SaveDataManager::SaveFilePath() {
    return engine::Application::persistentDataPath() / kFileName;
}

std::filesystem::path SaveDataManager::BadFilePath() {
    return engine::Application::persistentDataPath() / kBadFileName;
}

void SaveDataManager::Awake() {
    SingletonComponent::Awake();
    Load();
}

void SaveDataManager::Load() {
    m_IsSaveDataLoadComplate = false;
    m_SaveData = game::SaveData();
    m_KeepUnreadableFile = false;

    const std::filesystem::path path = SaveFilePath();
    std::string failure;
    try {
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        const int openError = errno;
        if (fd) {
            const std::string text = ReadAll(fd, path);
            // An empty file holds no progress (a new record, and nothing worth keeping).
            if (!text.empty()) m_SaveData = game::SaveData::FromJson(text);
        } else if (openError != ENOENT && openError != ENOTDIR) {
            failure = Describe("cannot open", path, openError);
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }

    if (!failure.empty()) {
        m_SaveData = game::SaveData();
        m_KeepUnreadableFile = true;
        // A rejected duplicate loads too; the log names the file only once.
        if (!IsDestroyed()) {
            engine::Debug::LogWarning("Save file \"{}\" could not be loaded ({}); it will be kept as \"{}\"",
                                      path.string(), failure, BadFilePath().string());
        }
    }
    m_IsSaveDataLoadComplate = true;
}

SaveDataManager::Result SaveDataManager::SaveCurrentProgress() {
    const std::string text = m_SaveData.ToJson();
    const std::filesystem::path path = SaveFilePath();
    const std::filesystem::path folder = path.parent_path();

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Result::Failure(Describe("cannot create the folder", folder, ec.message()));

    // The new content goes to a file of its own in the same folder and replaces the old file by
    // a rename only once complete, so a crash mid-save leaves either the old file or the new one.
    std::string tempName = (folder / (std::string(kFileName) + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (!fd) return Result::Failure(DescribeErrno("cannot create a file in", folder));
    const std::filesystem::path temp = tempName;

    Result result = WriteAndSync(fd, text, temp);
    if (result && m_KeepUnreadableFile) {
        // The file that could not be loaded may still hold progress: keep it, never overwrite it.
        const std::filesystem::path bad = BadFilePath();
        if (::rename(path.c_str(), bad.c_str()) != 0 && errno != ENOENT) {
            result = Result::Failure(DescribeErrno("cannot keep the unreadable save file", path));
        } else {
            m_KeepUnreadableFile = false;
        }
    }
    if (result && ::rename(temp.c_str(), path.c_str()) != 0) {
        result = Result::Failure(DescribeErrno("cannot replace", path));
    }
    if (!result) {
        ::unlink(temp.c_str());
        return result;
    }
    return SyncFolder(folder);
}

bool SaveDataManager::IsSaveFileLocked() const {
    // The file must exist: a missing one counts as locked.
    const FileDescriptor fd(::open(SaveFilePath().c_str(), O_RDWR | O_CLOEXEC));
    if (!fd) return true;
    // Closing the descriptor releases the lock at once.
    return ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0;
}

SaveDataManager::Result SaveDataManager::DeleteSaveData() {
    const std::filesystem::path path = SaveFilePath();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) return Result::Failure(Describe("cannot delete", path, ec.message()));
    return Result::Success();
}

}  // namespace game
