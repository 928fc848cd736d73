#include "platform/save/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

}  // namespace

FileReadStatus ReadWholeFile(const fs::path& path, std::string& out, std::string& problem) {
    // Without blocking: a FIFO or a device put at the name must not hold the game up. Only a
    // regular file is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return FileReadStatus::Missing;
        problem = ErrnoText("cannot open", path, errno);
        return FileReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = "not a regular file: " + path.string();
        return FileReadStatus::Failed;
    }
    out.clear();
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = ErrnoText("cannot read", path, errno);
            ::close(fd);
            return FileReadStatus::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return FileReadStatus::Ok;
}

bool WriteTemporaryFile(const fs::path& path, std::string_view data, std::string& problem) {
    // unlink removes a link itself, not what it points to; O_EXCL | O_NOFOLLOW then refuses
    // anything that was put back at the name meanwhile.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        problem = ErrnoText("cannot create", path, errno);
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = ErrnoText("cannot create", path, errno);
        return false;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = ErrnoText("cannot write", path, errno);
            ::close(fd);
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data has to be on the disk before a caller renames the file, or a crash could leave the
    // new name with incomplete content.
    if (::fsync(fd) != 0) {
        problem = ErrnoText("cannot flush", path, errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        problem = ErrnoText("cannot close", path, errno);
        return false;
    }
    return true;
}

bool ReplaceFileDurably(const fs::path& path, std::string_view data, std::string& problem) {
    fs::path tmp = path;
    // The temporary stands in the same folder because rename cannot cross file systems.
    tmp += ".tmp";
    if (!WriteTemporaryFile(tmp, data, problem)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        problem = ErrnoText("cannot replace", path, errno);
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

void SyncDirectory(const fs::path& dir) {
#ifdef __EMSCRIPTEN__
    // The page's folder lives in memory until the browser writes it through to IndexedDB.
    // clang-format off
    // (JavaScript inside: the formatter would break its operators)
    EM_ASM({ if (Module.pellionSaveFolder) Module.pellionSaveFolder.sync(); });
    // clang-format on
#endif
    // Some file systems refuse fsync on a folder; the rename has happened by then anyway.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

BackgroundFolderSync::~BackgroundFolderSync() {
    Wait();
}

void BackgroundFolderSync::Start(const fs::path& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (worker_.joinable()) worker_.join();
    worker_ = Worker([this, dir] {
        sync_(dir);
        completed_.fetch_add(1);
    });
}

void BackgroundFolderSync::Wait() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (worker_.joinable()) worker_.join();
}

long BackgroundFolderSync::Completed() const {
    return completed_.load();
}

}  // namespace eng
