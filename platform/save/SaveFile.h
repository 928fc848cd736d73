#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save/DurableFile.h"
#include "platform/save/ISaveFile.h"

namespace eng {

// The save file on disk: JSON with a format id, a version and the tags in store order.
//
// Commit writes `<file>.tmp` (always a new file, never through a link), flushes it to disk,
// keeps the previous main file (when it loads whole) as `<file>.bak`, then renames the new file
// over the main one and flushes the folder, so that a crash at any instant leaves the main file
// or the backup loadable with either the old or the new content. The text this object last
// wrote or loaded whole is kept: a main file that still holds exactly it is known good and
// already on the disk, so it becomes the backup by a second name (a hard link renamed into
// place) without being parsed or copied. Any other main file is checked and copied to the
// backup only when it loads whole.
//
// The folder flush that makes the renames durable runs on a worker thread, and the next
// commit waits for it before it renames anything. The new file's bytes are always flushed
// before its rename, so every name only ever points at a save that is whole on the disk; and
// since a commit's renames start only once the last commit's are on the disk, a power loss at
// any instant leaves the main file holding the last commit or the one before (the backup one
// earlier still). What the worker saves is the wait: a commit returns before its renames are
// durable, so a power loss within that flush may lose the last commit, never more. A crash of
// the program alone loses nothing (the renames are in the kernel when Commit returns).
//
// Load drops a malformed tag alone and keeps the rest. A file that is not a save at all (not
// JSON, another format, nested too deep) is skipped for the backup. Whatever the next commit
// would lose is quarantined first as `<name>.broken-YYYYMMDD-HHMMSS[-n]` beside it, never over
// an existing file: a copy of a file whose tags were dropped, and a broken file moved aside.
// What could not be kept (a full disk) is never replaced: every commit tries to keep it again
// first and fails while it cannot.
class SaveFile : public ISaveFile {
public:
    explicit SaveFile(std::filesystem::path file);
    // With the folder flush done by `folderSync` on the worker (tests watch it).
    SaveFile(std::filesystem::path file, BackgroundFolderSync::SyncFunction folderSync);

    bool Exists() const override;
    SaveLoadResult Load(TaggedStore& out) override;
    bool Commit(const TaggedStore& store, std::string* error = nullptr) override;
    bool Delete() override;
    const std::filesystem::path& Path() const override { return file; }

    const std::filesystem::path& BackupPath() const { return backup; }
    // The tags Load would hand out (the main file, else the backup), read without mending,
    // moving or keeping anything; false when neither loads.
    bool Peek(TaggedStore& out) const;
    // Returns once the last commit's renames are on the disk.
    void WaitForDisk() { folderSync_.Wait(); }

    // The file text for `store`, and back. Parse leaves `out` untouched and fills `problem` when
    // the text is not a complete save of this format; a malformed tag is left out and described
    // in `dropped` (one line each).
    static std::string Serialize(const TaggedStore& store);
    static bool Parse(std::string_view text, TaggedStore& out, std::string& problem,
                      std::vector<std::string>* dropped = nullptr);

private:
    // Keeps `path` under a quarantine name: a copy of `text` when given, else the file itself
    // moved aside. Records the outcome in `result`.
    static bool Quarantine(const std::filesystem::path& path, const std::string* text,
                           SaveLoadResult& result);

    // Keeps `previous`, the main file's bytes, as the backup by a copy, when they load whole.
    void CopyToBackup(const std::string& previous);
    // Quarantine, and when it fails (a full disk) remembered: no commit replaces the file until
    // it is kept.
    void Keep(const std::filesystem::path& path, const std::string* text, SaveLoadResult& result);
    // Tries again to keep what Load could not; false (with `problem`) while one is still not kept.
    bool KeepWhatMustBeKept(std::string& problem);

    struct Unkept {
        std::filesystem::path path;
        bool copy = false;  // a copy of `text`, else the file itself moved aside
        std::string text;
    };
    std::vector<Unkept> unkept_;

    std::filesystem::path file;
    std::filesystem::path backup;
    // The main file's text as this object last wrote it or loaded it whole.
    std::string knownGood_;
    bool knowsGood_ = false;
    // Last so that it is destroyed first: the pending flush ends before anything else goes.
    BackgroundFolderSync folderSync_;
};

}  // namespace eng
