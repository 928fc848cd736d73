#include "platform/save/SaveFile.h"

#include "platform/save/DurableFile.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace eng {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kFormatId = "pellion-save";
constexpr int kVersion = 1;

std::string ErrnoText(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path p = path;
    p += std::string(suffix);
    return p;
}

bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool PathPresent(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Renames `path` to `<path>.broken-YYYYMMDD-HHMMSS[-n]`, never replacing an existing file.
bool MoveAside(const fs::path& path, fs::path& movedTo, std::string& problem) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "00000000-000000";
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    }
    fs::path base = WithSuffix(path, std::string(".broken-") + stamp);
    for (int n = 0; n < 10000; ++n) {
        fs::path candidate = n == 0 ? base : WithSuffix(base, "-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) ==
            0) {
            movedTo = candidate;
            SyncDirectory(path.parent_path());
            return true;
        }
        int err = errno;
        if (err == EEXIST) continue;
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
            // No atomic no-replace here: check first, then rename.
            if (PathPresent(candidate)) continue;
            if (::rename(path.c_str(), candidate.c_str()) == 0) {
                movedTo = candidate;
                SyncDirectory(path.parent_path());
                return true;
            }
            err = errno;
        }
        problem = ErrnoText("cannot move aside", path, err);
        return false;
    }
    problem = "cannot move aside " + path.string() + ": no free name";
    return false;
}

std::string DumpString(const std::string& s) {
    // Text that is not UTF-8 cannot go into JSON as it is; replacing the bad bytes keeps the
    // rest of the save instead of failing the whole commit.
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendValue(std::string& out, const SaveValue& value) {
    if (const std::string* s = std::get_if<std::string>(&value)) {
        out += R"({"type": "string", "value": )";
        out += DumpString(*s);
    } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
        out += R"({"type": "int", "value": )";
        out += std::to_string(*i);
    } else if (const double* d = std::get_if<double>(&value)) {
        out += R"({"type": "double", "value": )";
        if (std::isnan(*d)) {
            out += "\"NaN\"";
        } else if (std::isinf(*d)) {
            out += *d < 0 ? "\"-Infinity\"" : "\"Infinity\"";
        } else {
            // The JSON writer prints the shortest text that reads back to the same double.
            out += Json(*d).dump();
        }
    } else {
        out += R"({"type": "bool", "value": )";
        out += std::get<bool>(value) ? "true" : "false";
    }
    out += '}';
}

bool ReadEntry(const Json& entry, SaveValue& value, std::string& problem) {
    if (!entry.is_object()) {
        problem = "is not an object";
        return false;
    }
    auto type = entry.find("type");
    auto val = entry.find("value");
    if (type == entry.end() || !type->is_string()) {
        problem = "has no type";
        return false;
    }
    if (val == entry.end()) {
        problem = "has no value";
        return false;
    }
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "string") {
        if (!val->is_string()) {
            problem = "value is not a string";
            return false;
        }
        value = val->get<std::string>();
        return true;
    }
    if (t == "int") {
        if (val->is_number_unsigned()) {
            auto u = val->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int32_t>::max())) {
                problem = "int value out of range";
                return false;
            }
            value = static_cast<int32_t>(u);
            return true;
        }
        if (val->is_number_integer()) {
            auto i = val->get<std::int64_t>();
            if (i < std::numeric_limits<int32_t>::min() ||
                i > std::numeric_limits<int32_t>::max()) {
                problem = "int value out of range";
                return false;
            }
            value = static_cast<int32_t>(i);
            return true;
        }
        problem = "value is not an int";
        return false;
    }
    if (t == "double") {
        if (val->is_number()) {
            value = val->get<double>();
            return true;
        }
        if (val->is_string()) {
            const std::string& s = val->get_ref<const std::string&>();
            if (s == "NaN") {
                value = std::numeric_limits<double>::quiet_NaN();
                return true;
            }
            if (s == "Infinity") {
                value = std::numeric_limits<double>::infinity();
                return true;
            }
            if (s == "-Infinity") {
                value = -std::numeric_limits<double>::infinity();
                return true;
            }
        }
        problem = "value is not a double";
        return false;
    }
    if (t == "bool") {
        if (!val->is_boolean()) {
            problem = "value is not a bool";
            return false;
        }
        value = val->get<bool>();
        return true;
    }
    problem = "has unknown type \"" + t + "\"";
    return false;
}

}  // namespace

SaveFile::SaveFile(fs::path file) : file(std::move(file)), backup(WithSuffix(this->file, ".bak")) {}

std::string SaveFile::Serialize(const TaggedStore& store) {
    // One tag per line so that two saves diff line by line.
    std::string out;
    out.reserve(64 + store.Size() * 64);
    out += R"({"format": ")";
    out += kFormatId;
    out += R"(", "version": )";
    out += std::to_string(kVersion);
    out += ",\n \"tags\": {";
    bool first = true;
    for (const auto& entry : store) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += DumpString(entry.tag);
        out += ": ";
        AppendValue(out, entry.value);
    }
    out += first ? "}}\n" : "\n }}\n";
    return out;
}

bool SaveFile::Parse(std::string_view text, TaggedStore& out, std::string& problem) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        problem = "not valid JSON (truncated or corrupted)";
        return false;
    }
    if (!doc.is_object()) {
        problem = "not a save file";
        return false;
    }
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kFormatId) {
        problem = "wrong format id";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kVersion) {
        problem = "unsupported version";
        return false;
    }
    auto tags = doc.find("tags");
    if (tags == doc.end() || !tags->is_object()) {
        problem = "no tags";
        return false;
    }
    TaggedStore loaded;
    for (const auto& [tag, entry] : tags->items()) {
        SaveValue value;
        std::string why;
        if (!ReadEntry(entry, value, why)) {
            problem = "tag \"" + tag + "\" " + why;
            return false;
        }
        loaded.Set(tag, std::move(value));
    }
    out = std::move(loaded);
    return true;
}

bool SaveFile::Exists() const {
    if (IsRegularFile(file)) return true;
    std::string text;
    std::string problem;
    if (ReadWholeFile(backup, text, problem) != FileReadStatus::Ok) return false;
    TaggedStore ignored;
    return Parse(text, ignored, problem);
}

SaveLoadResult SaveFile::Load(TaggedStore& out) {
    SaveLoadResult result;
    std::string text;
    std::string problem;

    FileReadStatus mainStatus = ReadWholeFile(file, text, problem);
    if (mainStatus == FileReadStatus::Ok) {
        if (Parse(text, out, problem)) {
            result.source = SaveLoadResult::Source::Main;
            return result;
        }
        problem = file.string() + ": " + problem;
    }
    if (mainStatus != FileReadStatus::Missing) result.problems.push_back(problem);

    problem.clear();
    FileReadStatus backupStatus = ReadWholeFile(backup, text, problem);
    if (backupStatus == FileReadStatus::Ok) {
        if (Parse(text, out, problem)) {
            result.source = SaveLoadResult::Source::Backup;
            return result;
        }
        problem = backup.string() + ": " + problem;
    }
    if (backupStatus != FileReadStatus::Missing) result.problems.push_back(problem);

    // Nothing usable: keep the broken bytes for whoever wants to look at them, out of the way
    // of the fresh start.
    out.Clear();
    for (const fs::path* broken : {&file, &backup}) {
        if (!IsRegularFile(*broken)) continue;
        fs::path movedTo;
        std::string why;
        if (MoveAside(*broken, movedTo, why)) {
            if (!result.movedAside) result.movedAsidePath = movedTo.string();
            result.movedAside = true;
            result.problems.push_back("moved " + broken->string() + " aside to " +
                                      movedTo.string());
        } else {
            result.problems.push_back(why);
        }
    }
    return result;
}

bool SaveFile::Commit(const TaggedStore& store, std::string* error) {
    std::string problem;
    auto fail = [&](const fs::path& leftover) {
        if (!leftover.empty()) ::unlink(leftover.c_str());
        if (error != nullptr) *error = problem;
        return false;
    };

    const fs::path dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            problem = "cannot create folder " + dir.string() + ": " + ec.message();
            return fail({});
        }
    }

    const std::string text = Serialize(store);
    const fs::path tmp = WithSuffix(file, ".tmp");
    if (!WriteFileDurably(tmp, text, problem)) return fail(tmp);

    // Keep the previous file as the backup, but only when it still loads: a broken main file
    // must not replace a good backup.
    std::string previous;
    std::string ignored;
    TaggedStore check;
    if (ReadWholeFile(file, previous, ignored) == FileReadStatus::Ok &&
        Parse(previous, check, ignored)) {
        const fs::path backupTmp = WithSuffix(backup, ".tmp");
        if (WriteFileDurably(backupTmp, previous, ignored) &&
            ::rename(backupTmp.c_str(), backup.c_str()) == 0) {
            SyncDirectory(dir);
        } else {
            // The new file still goes in atomically; only the extra copy is missing.
            ::unlink(backupTmp.c_str());
        }
    }

    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        problem = ErrnoText("cannot replace", file, errno);
        return fail(tmp);
    }
    SyncDirectory(dir);
    return true;
}

bool SaveFile::Delete() {
    bool ok = true;
    for (const fs::path& p : {file, backup, WithSuffix(file, ".tmp"), WithSuffix(backup, ".tmp")}) {
        std::error_code ec;
        fs::remove(p, ec);
        if (ec) ok = false;
    }
    SyncDirectory(file.parent_path());
    return ok;
}

}  // namespace eng
