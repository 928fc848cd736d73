#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Small file helpers for data that must survive a crash.
enum class FileReadStatus { Missing, Ok, Failed };

// Reads a regular file whole. `problem` is set for Failed.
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

}  // namespace eng
