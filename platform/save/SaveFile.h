#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/save/ISaveFile.h"

namespace eng {

// The save file on disk: JSON with a format id, a version and the tags in store order.
//
// Commit writes `<file>.tmp`, flushes it to disk, copies the previous main file (when it still
// loads) to `<file>.bak` the same way, then renames the new file over the main one, so that a
// crash at any instant leaves the main file or the backup loadable with either the old or the
// new content. Load falls back to the backup; when neither loads, the broken files are moved
// aside to `<name>.broken-YYYYMMDD-HHMMSS[-n]`, never over an existing file.
class SaveFile : public ISaveFile {
public:
    explicit SaveFile(std::filesystem::path file);

    bool Exists() const override;
    SaveLoadResult Load(TaggedStore& out) override;
    bool Commit(const TaggedStore& store, std::string* error = nullptr) override;
    bool Delete() override;
    const std::filesystem::path& Path() const override { return file; }

    const std::filesystem::path& BackupPath() const { return backup; }

    // The file text for `store`, and back. Parse leaves `out` untouched and fills `problem` when
    // the text is not a complete, valid save.
    static std::string Serialize(const TaggedStore& store);
    static bool Parse(std::string_view text, TaggedStore& out, std::string& problem);

private:
    std::filesystem::path file;
    std::filesystem::path backup;
};

}  // namespace eng
