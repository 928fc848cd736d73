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

// Writes `data` to `path` (replacing it in place) and flushes it to the disk.
bool WriteFileDurably(const std::filesystem::path& path, std::string_view data,
                      std::string& problem);

// Replaces `path` atomically: writes `<path>.tmp`, flushes it, renames it over `path` and
// flushes the folder. A crash leaves either the old or the new content under `path`.
bool ReplaceFileDurably(const std::filesystem::path& path, std::string_view data,
                        std::string& problem);

// Flushes renames in `dir` to the disk; best effort.
void SyncDirectory(const std::filesystem::path& dir);

}  // namespace eng
