#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <atomic>
#include <string>
#include <string_view>

#include "platform/Worker.h"

namespace eng {

// Small file helpers for data that must survive a crash.
enum class FileReadStatus { Missing, Ok, Failed };

// Reads a regular file whole; anything else at the name (a FIFO, a device, a folder) Failed, at
// once. `problem` is set for Failed.
FileReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& out,
                             std::string& problem);

// Writes `data` to a temporary file at `path` and flushes it to the disk. The file is always
// created new: whatever stands at `path` (a leftover of a crash, or a planted link) is removed
// first, never followed or written through, and a file that appears in between is an error.
bool WriteTemporaryFile(const std::filesystem::path& path, std::string_view data,
                        std::string& problem);

// Replaces `path` atomically: writes `<path>.tmp` as above, renames it over `path` and flushes
// the folder. A crash leaves either the old or the new content under `path`.
bool ReplaceFileDurably(const std::filesystem::path& path, std::string_view data,
                        std::string& problem);

// Flushes renames in `dir` to the disk; best effort.
void SyncDirectory(const std::filesystem::path& dir);

// SyncDirectory on a worker (platform/Worker.h), one folder at a time: Start hands a folder
// over and returns at once, Wait returns when the last one handed over is on the disk. The
// destructor waits for the folder in hand.
class BackgroundFolderSync {
public:
    using SyncFunction = std::function<void(const std::filesystem::path&)>;
    // `sync` does the flush (SyncDirectory unless a test watches it).
    explicit BackgroundFolderSync(SyncFunction sync = SyncDirectory) : sync_(std::move(sync)) {}
    ~BackgroundFolderSync();
    BackgroundFolderSync(const BackgroundFolderSync&) = delete;
    BackgroundFolderSync& operator=(const BackgroundFolderSync&) = delete;

    // Waits for the folder before, if any, then hands `dir` to the worker.
    void Start(const std::filesystem::path& dir);
    void Wait();
    // Folders flushed so far (for tests).
    long Completed() const;

private:
    SyncFunction sync_;
    mutable std::mutex mutex_;  // the worker in hand; Start and Wait may come from any thread
    Worker worker_;
    std::atomic<long> completed_{0};
};

}  // namespace eng
