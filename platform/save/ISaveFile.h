#pragma once

#include <filesystem>
#include <string>

#include "platform/save/SaveLoadResult.h"
#include "platform/save/TaggedStore.h"

namespace eng {

// The save file as the game sees it; tests substitute failing implementations.
class ISaveFile {
public:
    virtual ~ISaveFile() = default;

    // The main file, or a backup that loads, exists.
    virtual bool Exists() const = 0;
    // Replaces `out` with the stored tags (empty when nothing could be loaded).
    virtual SaveLoadResult Load(TaggedStore& out) = 0;
    // Replaces the whole file with `store`. On failure the previous file is left as it was.
    virtual bool Commit(const TaggedStore& store, std::string* error = nullptr) = 0;
    // Removes the main file and its backup; true when neither is left.
    virtual bool Delete() = 0;
    virtual const std::filesystem::path& Path() const = 0;
};

}  // namespace eng
