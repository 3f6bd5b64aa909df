#include "game/data/SaveDataManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <exception>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
    FileDescriptor(FileDescriptor&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (m_Fd >= 0) ::close(m_Fd);
            m_Fd = std::exchange(other.m_Fd, -1);
        }
        return *this;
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

// The names mkostemp gives the save's temporary files: the save file's name, a dot, six letters
// or digits. The kept unreadable file ("savedata.json.bad") is not one of them.
bool IsTempFileName(const std::string& name) {
    const std::string prefix = std::string(SaveDataManager::kFileName) + ".";
    constexpr std::size_t kRandomLength = 6;
    if (name.size() != prefix.size() + kRandomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// True while the name still leads to the open file.
bool IsNamed(const FileDescriptor& fd, const std::filesystem::path& name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd.get(), &opened) == 0 && ::stat(name.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A save killed before its rename leaves its temporary file behind. A save in progress holds a
// lock on its file until the rename, so one that can be locked is stale. Best effort: whatever
// cannot be removed now is tried again by the next load or save.
void RemoveStaleTempFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (!IsTempFileName(path.filename().string())) continue;
        const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        // Its save may have renamed it into place between our open and our lock.
        if (fd && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && IsNamed(fd, path)) ::unlink(path.c_str());
    }
}

// The new content's file, next to the save file and locked until it is renamed.
struct TempFile {
    std::filesystem::path path;
    FileDescriptor file{-1};
    // The lock lives on a duplicate descriptor, so that the write's checked close keeps it; a
    // crash drops it with the process.
    FileDescriptor lock{-1};
};

SaveDataManager::Result CreateTempFile(const std::filesystem::path& folder, TempFile& temp) {
    // Another game's clean-up can lock a new file in the instant before we do, and remove it: the
    // name is gone by the time our lock is granted, and a new file is needed.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = (folder / (std::string(SaveDataManager::kFileName) + ".XXXXXX")).string();
        FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
        if (!file) return SaveDataManager::Result::Failure(DescribeErrno("cannot create a file in", folder));
        FileDescriptor lock(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
        if (!lock || ::flock(lock.get(), LOCK_EX) != 0) {
            SaveDataManager::Result failure =
                SaveDataManager::Result::Failure(DescribeErrno("cannot lock", name));
            ::unlink(name.c_str());
            return failure;
        }
        if (IsNamed(file, name)) {
            temp = TempFile{name, std::move(file), std::move(lock)};
            return SaveDataManager::Result::Success();
        }
    }
    return SaveDataManager::Result::Failure(
        Describe("cannot keep a new file in", folder, "another process keeps removing it"));
}

// The kept-aside name that holds nothing yet: an earlier unreadable file is never written over.
std::filesystem::path FreeBadFilePath() {
    const std::filesystem::path first = SaveDataManager::BadFilePath();
    std::filesystem::path path = first;
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(path, ignored)); ++n) {
        path = first.string() + "." + std::to_string(n);
    }
    return path;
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
    m_UnreadableFileKeptAs.clear();

    const std::filesystem::path path = SaveFilePath();
    RemoveStaleTempFiles(path.parent_path());
    std::string failure;
    try {
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        const int openError = errno;
        if (fd) {
            const std::string text = ReadAll(fd, path);
            if (const Result read = ParseSaveText(text, m_SaveData); !read) failure = read.error();
        } else if (openError != ENOENT && openError != ENOTDIR) {
            failure = Describe("cannot open", path, openError);
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }

    if (!failure.empty()) {
        m_SaveData = game::SaveData();
        m_UnreadableFileKeptAs = FreeBadFilePath();
        // A rejected duplicate loads too; the log names the file only once.
        if (!IsDestroyed()) {
            engine::Debug::LogWarning("Save file \"{}\" could not be loaded ({}); it will be kept as \"{}\"",
                                      path.string(), failure, m_UnreadableFileKeptAs.string());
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
    TempFile temp;
    Result result = CreateTempFile(folder, temp);
    if (!result) return result;

    result = WriteAndSync(temp.file, text, temp.path);
    if (result && !m_UnreadableFileKeptAs.empty()) {
        // The file that could not be loaded may still hold progress: keep it, never overwrite it
        // (nor anything kept since the load).
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(m_UnreadableFileKeptAs, ignored))) {
            m_UnreadableFileKeptAs = FreeBadFilePath();
        }
        if (::rename(path.c_str(), m_UnreadableFileKeptAs.c_str()) != 0 && errno != ENOENT) {
            result = Result::Failure(DescribeErrno("cannot keep the unreadable save file", path));
        } else {
            m_UnreadableFileKeptAs.clear();
        }
    }
    if (result && ::rename(temp.path.c_str(), path.c_str()) != 0) {
        result = Result::Failure(DescribeErrno("cannot replace", path));
    }
    if (!result) {
        ::unlink(temp.path.c_str());
        return result;
    }
    result = SyncFolder(folder);
    RemoveStaleTempFiles(folder);
    return result;
}

bool SaveDataManager::IsSaveFileLocked() const {
    // The file must exist: a missing one counts as locked.
    const FileDescriptor fd(::open(SaveFilePath().c_str(), O_RDWR | O_CLOEXEC));
    if (!fd) return true;
    // Closing the descriptor releases the lock at once.
    return ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0;
}

SaveDataManager::Result SaveDataManager::ParseSaveText(std::string_view text, game::SaveData& record) {
    record = game::SaveData();
    // An empty file holds no progress (a new record, and nothing worth keeping).
    if (text.empty()) return Result::Success();
    try {
        record = game::SaveData::FromJson(text);
    } catch (const std::exception& e) {
        return Result::Failure(e.what());
    }
    return Result::Success();
}

SaveDataManager::Result SaveDataManager::DeleteSaveData() {
    const std::filesystem::path path = SaveFilePath();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) return Result::Failure(Describe("cannot delete", path, ec.message()));
    return Result::Success();
}

}  // namespace game
