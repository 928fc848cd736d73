/*
 * Stores tags as JSON text in a main file with a backup beside it, and reads them back when one of
 * the two is damaged. Load tries the main file, then the backup, parsing through SaveReader, and
 * puts aside under .broken- names what a later commit would destroy. What could not be put aside
 * waits in unkept_, and Commit replaces nothing until that list is empty. Load and Commit share
 * knownGood_, the text of a main file known to load whole, which lets Commit make the backup by a
 * hard link. Commit and Delete wait for the previous folder flush before they replace or remove
 * either file.
 */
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

// Parse refuses a file whose format or version differs from these two, so changing either makes
// existing saves unreadable unless SaveReader learns to accept the old value too.
constexpr const char* kFormatId = "pellion-save";
constexpr int kVersion = 1;

// The caller passes errno in, because a later call such as unlink or close may overwrite it before
// the text is built.
std::string ErrnoText(const char* what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
}

// Appends to the whole name and does not replace an extension: "slot.json" with ".bak" gives
// "slot.json.bak", in the same folder, so a rename between the two stays within one folder.
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path p = path;
    p += std::string(suffix);
    return p;
}

// Follows links, and an error counts as not regular.
bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Looks at the name itself without following a link, so a dangling link also counts as taken.
bool PathPresent(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Renames `from` to `<namedAfter>.broken-YYYYMMDD-HHMMSS[-n]`, never replacing an existing
// file.
bool MoveAside(const fs::path& from, const fs::path& namedAfter, fs::path& movedTo,
               std::string& problem) {
    // The stamp has a resolution of one second, so two files put aside within the same second want
    // the same name; the loop below then tries "-1", "-2" and so on. If the local time cannot be
    // had, the stamp of zeros stays and the numbering still tells the files apart.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "00000000-000000";
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    }
    fs::path base = WithSuffix(namedAfter, std::string(".broken-") + stamp);
    for (int n = 0; n < 10000; ++n) {
        // Named after namedAfter, not from: a copy is moved from a ".broken.tmp" name but must
        // carry the name of the save it came from.
        fs::path candidate = n == 0 ? base : WithSuffix(base, "-" + std::to_string(n));
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) ==
            0) {
            movedTo = candidate;
            SyncDirectory(from.parent_path());
            return true;
        }
        // Saved at once, since the checks and the second rename below can change errno.
        int err = errno;
        if (err == EEXIST) continue;
        if (err == EINVAL || err == ENOSYS || err == ENOTSUP) {
            // No atomic no-replace here: check first, then rename.
            if (PathPresent(candidate)) continue;
            if (::rename(from.c_str(), candidate.c_str()) == 0) {
                movedTo = candidate;
                SyncDirectory(from.parent_path());
                return true;
            }
            // The plain rename failed too, so the message reports its reason instead of the
            // missing support for the flag.
            err = errno;
        }
        problem = ErrnoText("cannot move aside", from, err);
        return false;
    }
    problem = "cannot move aside " + from.string() + ": no free name";
    return false;
}

// Keeps `text`, the bytes `path` held, under a quarantine name beside it. Written to a
// temporary file first so that a half-written copy never carries a quarantine name.
bool KeepCopyAside(const fs::path& path, std::string_view text, fs::path& copiedTo,
                   std::string& problem) {
    const fs::path tmp = WithSuffix(path, ".broken.tmp");
    // MoveAside runs only after the copy is complete and flushed; if either step fails the
    // temporary file is removed and `path` itself has not been touched.
    if (!WriteTemporaryFile(tmp, text, problem) || !MoveAside(tmp, path, copiedTo, problem)) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::string DumpString(const std::string& s) {
    // Text that is not UTF-8 cannot go into JSON as it is; replacing the bad bytes keeps the
    // rest of the save instead of failing the whole commit.
    return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes one entry as an object with "type" and "value". The type is stored because JSON alone
// does not tell an int from a double; ToSaveValue must know each type name written here.
void AppendValue(std::string& out, const SaveValue& value) {
    if (const std::string* s = std::get_if<std::string>(&value)) {
        out += R"({"type": "string", "value": )";
        out += DumpString(*s);
    } else if (const int32_t* i = std::get_if<int32_t>(&value)) {
        out += R"({"type": "int", "value": )";
        out += std::to_string(*i);
    } else if (const double* d = std::get_if<double>(&value)) {
        out += R"({"type": "double", "value": )";
        // JSON has no literal for NaN or the infinities, so they go out as strings under type
        // "double", and ToSaveValue turns exactly these three spellings back into numbers.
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

// The format needs three levels (file, tags, entry); anything much deeper is not a save.
constexpr std::size_t kMaxDepth = 32;

// Reads save text in one pass without building a document, so that loading is linear in the
// file and no nesting can run the stack out. An entry that is not a well-formed value of its
// type costs that tag alone; the file as a whole is rejected only when it is not valid JSON or
// not this format.
class SaveReader final : public nlohmann::json_sax<Json> {
public:
    // These three are results for Parse. They may be partly filled when reading stops early, so
    // Parse hands over tags and dropped only after both the parse and IsSave succeed.
    TaggedStore tags;
    std::vector<std::string> dropped;
    std::string problem;

    // After a successful parse: whether the document is a save of this format and version.
    bool IsSave() {
        // The flags start false, so a missing key fails just like a wrong one. The first failure
        // in this order becomes the reported problem.
        if (!formatOk)
            problem = "wrong format id";
        else if (!versionOk)
            problem = "unsupported version";
        else if (!tagsOk)
            problem = "no tags";
        return formatOk && versionOk && tagsOk;
    }

    // A null is kept as a value of kind Null, which differs from a missing one: "value": null
    // under type "int" is reported as "value is not an int", not as "has no value".
    bool null() override { return Scalar(Value{}); }
    bool boolean(bool v) override {
        Value x = Of(Kind::Bool);
        x.b = v;
        return Scalar(std::move(x));
    }
    bool number_integer(number_integer_t v) override {
        Value x = Of(Kind::Int);
        x.i = v;
        return Scalar(std::move(x));
    }
    bool number_unsigned(number_unsigned_t v) override {
        Value x = Of(Kind::Unsigned);
        x.u = v;
        return Scalar(std::move(x));
    }
    bool number_float(number_float_t v, const string_t&) override {
        Value x = Of(Kind::Float);
        x.d = v;
        return Scalar(std::move(x));
    }
    bool string(string_t& v) override {
        Value x = Of(Kind::Text);
        x.s = std::move(v);
        return Scalar(std::move(x));
    }
    bool binary(binary_t&) override { return Scalar(Value{}); }
    bool key(string_t& k) override {
        // Arrives before the value it belongs to; Scalar or Open then reads key_ to learn where
        // that value goes.
        key_ = std::move(k);
        return true;
    }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Returning false ends the parse, as it does in Scalar and Open, which set their own text
        // in problem first.
        problem = "not valid JSON (truncated or corrupted)";
        return false;
    }

private:
    // What an open container means to the reader. Anything opened inside a Skip container is Skip
    // as well, so unknown keys may hold whole trees without being taken for tags.
    enum class Role { Top, Tags, Entry, Skip };
    // None marks a key not seen in the current entry, and Nested an object or array where a plain
    // value belongs. The parser gives non-negative whole numbers as Unsigned and negative ones as
    // Int, so both must be handled wherever a whole number is accepted.
    enum class Kind { None, Null, Bool, Int, Unsigned, Float, Text, Nested };
    struct Value {
        Kind kind = Kind::Null;
        bool b = false;
        std::int64_t i = 0;
        std::uint64_t u = 0;
        double d = 0.0;
        std::string s;
    };
    static Value Of(Kind kind) {
        Value v;
        v.kind = kind;
        return v;
    }

    bool Scalar(Value v) {
        // A bare value at the top, such as a file holding just 5, is valid JSON but has no room
        // for tags.
        if (open_.empty()) {
            problem = "not a save file";
            return false;
        }
        switch (open_.back()) {
            case Role::Top:
                if (key_ == "format") {
                    formatOk = v.kind == Kind::Text && v.s == kFormatId;
                } else if (key_ == "version") {
                    versionOk = (v.kind == Kind::Unsigned && v.u == kVersion) ||
                                (v.kind == Kind::Int && v.i == kVersion);
                } else if (key_ == "tags") {
                    // The tags must be an object; a plain value here also cancels an earlier good
                    // "tags" key.
                    tagsOk = false;
                }
                break;
            case Role::Tags:
                Drop(key_, "is not an object");
                break;
            case Role::Entry:
                if (key_ == "type")
                    entryType_ = std::move(v);
                else if (key_ == "value")
                    entryValue_ = std::move(v);
                // Other keys in an entry are ignored. Nothing is judged yet, because "value" may
                // come before "type"; Close decides once both had their chance.
                break;
            case Role::Skip:
                break;
        }
        return true;
    }

    bool Open(bool object) {
        // With 32 containers open the next one is refused, which also bounds the size of open_.
        if (open_.size() >= kMaxDepth) {
            problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        Role role = Role::Skip;
        if (open_.empty()) {
            if (!object) {
                problem = "not a save file";
                return false;
            }
            role = Role::Top;
        } else {
            switch (open_.back()) {
                case Role::Top:
                    if (key_ == "tags") {
                        // An array under "tags" clears the flag and keeps the Skip role, so its
                        // contents are passed over.
                        tagsOk = object;
                        if (object) role = Role::Tags;
                    } else if (key_ == "format") {
                        formatOk = false;
                    } else if (key_ == "version") {
                        versionOk = false;
                    }
                    break;
                case Role::Tags:
                    if (object) {
                        role = Role::Entry;
                        // Copied now, since the keys inside the entry overwrite key_ before Close
                        // needs the tag's name.
                        entryTag_ = key_;
                        // Reset for each entry; otherwise one without a "type" or "value" would
                        // inherit what the entry before it left behind.
                        entryType_ = Of(Kind::None);
                        entryValue_ = Of(Kind::None);
                    } else {
                        Drop(key_, "is not an object");
                    }
                    break;
                case Role::Entry:
                    if (key_ == "type")
                        entryType_ = Of(Kind::Nested);
                    else if (key_ == "value")
                        entryValue_ = Of(Kind::Nested);
                    break;
                case Role::Skip:
                    break;
            }
        }
        // Every container pushes a role, skipped ones included, so that each Close pops the
        // matching one.
        open_.push_back(role);
        return true;
    }

    bool Close() {
        Role role = open_.back();
        open_.pop_back();
        // Only here is an entry complete. A failed conversion adds a line to dropped and still
        // returns true, so reading goes on.
        if (role == Role::Entry) {
            SaveValue value;
            std::string why;
            if (ToSaveValue(value, why))
                tags.Set(entryTag_, std::move(value));
            else
                Drop(entryTag_, why);
        }
        return true;
    }

    void Drop(const std::string& tag, const std::string& why) {
        dropped.push_back("tag \"" + tag + "\" " + why);
    }

    // Turns the finished entry into a typed value, or sets `why` to a phrase that Drop puts after
    // the tag's name. It may move text out of entryValue_, so it can run only once per entry.
    bool ToSaveValue(SaveValue& value, std::string& why) {
        if (entryType_.kind != Kind::Text) {
            why = "has no type";
            return false;
        }
        const Value& v = entryValue_;
        if (v.kind == Kind::None) {
            why = "has no value";
            return false;
        }
        const std::string& t = entryType_.s;
        if (t == "string") {
            if (v.kind != Kind::Text) {
                why = "value is not a string";
                return false;
            }
            value = std::move(entryValue_.s);
            return true;
        }
        if (t == "int") {
            constexpr auto lo = std::numeric_limits<int32_t>::min();
            constexpr auto hi = std::numeric_limits<int32_t>::max();
            if (v.kind == Kind::Unsigned || v.kind == Kind::Int) {
                // Each kind is compared in its own signedness before the cast: 2147483647 passes
                // and 2147483648 is out of range, while -2147483648 arrives as Int and passes. A
                // number written as 5.0 arrives as Float and is not an int.
                if ((v.kind == Kind::Unsigned && v.u > static_cast<std::uint64_t>(hi)) ||
                    (v.kind == Kind::Int && (v.i < lo || v.i > hi))) {
                    why = "int value out of range";
                    return false;
                }
                value = static_cast<int32_t>(
                    v.kind == Kind::Unsigned ? static_cast<std::int64_t>(v.u) : v.i);
                return true;
            }
            why = "value is not an int";
            return false;
        }
        if (t == "double") {
            switch (v.kind) {
                case Kind::Float:
                    value = v.d;
                    return true;
                case Kind::Int:
                    // Accepts a double written without a fraction, such as 3, though AppendValue
                    // itself writes 3.0.
                    value = static_cast<double>(v.i);
                    return true;
                case Kind::Unsigned:
                    value = static_cast<double>(v.u);
                    return true;
                case Kind::Text:
                    if (v.s == "NaN") {
                        value = std::numeric_limits<double>::quiet_NaN();
                        return true;
                    }
                    if (v.s == "Infinity") {
                        value = std::numeric_limits<double>::infinity();
                        return true;
                    }
                    if (v.s == "-Infinity") {
                        value = -std::numeric_limits<double>::infinity();
                        return true;
                    }
                    // Other texts fall through to the error, so a number in quotes like "1.5" is
                    // not taken as a double.
                    break;
                default:
                    break;
            }
            why = "value is not a double";
            return false;
        }
        if (t == "bool") {
            if (v.kind != Kind::Bool) {
                why = "value is not a bool";
                return false;
            }
            value = v.b;
            return true;
        }
        // A type name this code does not know costs just that tag, not the whole save.
        why = "has unknown type \"" + t + "\"";
        return false;
    }

    // One role per container still open, innermost last; empty means the top of the document.
    std::vector<Role> open_;
    // The latest key at any depth. It is stale inside arrays and after a nested container closes,
    // which does no harm because arrays are always Skip and an object gives a new key before its
    // next value.
    std::string key_;
    std::string entryTag_;
    Value entryType_;
    Value entryValue_;
    bool formatOk = false;
    bool versionOk = false;
    bool tagsOk = false;
};

}  // namespace

// The backup name is built from this->file because the parameter of the same name has already been
// moved from.
SaveFile::SaveFile(fs::path file) : file(std::move(file)), backup(WithSuffix(this->file, ".bak")) {}

SaveFile::SaveFile(fs::path file, BackgroundFolderSync::SyncFunction folderSync)
    : file(std::move(file)),
      backup(WithSuffix(this->file, ".bak")),
      folderSync_(std::move(folderSync)) {}

// Follows the store's own order. An empty store closes on the same line, as "tags": {}}, and a
// filled one puts the closing braces on a line of their own.
std::string SaveFile::Serialize(const TaggedStore& store) {
    // One tag per line so that two saves diff line by line.
    std::string out;
    // A guess of 64 bytes per tag that saves regrowing; longer values still fit, since the string
    // grows as needed.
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

// Returns true even when single tags were dropped, so a caller that must know whether the text
// loaded whole has to pass `dropped` and check that it is empty. On failure `out` and `dropped`
// stay as they were.
bool SaveFile::Parse(std::string_view text, TaggedStore& out, std::string& problem,
                     std::vector<std::string>* dropped) {
    SaveReader reader;
    bool parsed = false;
    try {
        parsed = Json::sax_parse(text.begin(), text.end(), &reader);
    } catch (const std::exception& e) {
        // An exception from the parser or a handler becomes an ordinary failure with its text as
        // the problem; parsed is still false here.
        reader.problem = std::string("cannot be read: ") + e.what();
    }
    if (!parsed) {
        // A problem set by a handler, such as too deep nesting, is more exact than the general
        // text and wins over it.
        problem =
            reader.problem.empty() ? "not valid JSON (truncated or corrupted)" : reader.problem;
        return false;
    }
    if (!reader.IsSave()) {
        problem = reader.problem;
        return false;
    }
    if (dropped != nullptr) *dropped = std::move(reader.dropped);
    out = std::move(reader.tags);
    return true;
}

bool SaveFile::Exists() const {
    // The main file counts without being read, even if Load would later find it damaged; the
    // backup counts only if it parses.
    if (IsRegularFile(file)) return true;
    std::string text;
    std::string problem;
    if (ReadWholeFile(backup, text, problem) != FileReadStatus::Ok) return false;
    TaggedStore ignored;
    return Parse(text, ignored, problem);
}

// Reads like Load, main file first and then backup, but moves nothing aside, records no problems
// and leaves the state Commit relies on alone. `out` is untouched when neither file loads.
bool SaveFile::Peek(TaggedStore& out) const {
    for (const fs::path* path : {&file, &backup}) {
        std::string text, problem;
        if (ReadWholeFile(*path, text, problem) != FileReadStatus::Ok) continue;
        TaggedStore loaded;
        if (!Parse(text, loaded, problem)) continue;
        out = std::move(loaded);
        return true;
    }
    return false;
}

SaveLoadResult SaveFile::Load(TaggedStore& out) {
    SaveLoadResult result;
    // Cleared before anything can return, so that a load which finds no whole main file does not
    // leave the text of an earlier one in force.
    knowsGood_ = false;
    unkept_.clear();
    const std::pair<const fs::path*, SaveLoadResult::Source> candidates[] = {
        {&file, SaveLoadResult::Source::Main}, {&backup, SaveLoadResult::Source::Backup}};
    for (const auto& [path, source] : candidates) {
        std::string text;
        std::string problem;
        FileReadStatus status = ReadWholeFile(*path, text, problem);
        // A missing file is no problem worth reporting: on a first start both are missing and the
        // result carries no messages.
        if (status == FileReadStatus::Missing) continue;
        TaggedStore loaded;
        std::vector<std::string> dropped;
        if (status == FileReadStatus::Ok && Parse(text, loaded, problem, &dropped)) {
            for (const std::string& d : dropped)
                result.problems.push_back(path->string() + ": " + d + "; that tag was dropped");
            result.droppedTags = dropped.size();
            // The dropped tags are gone at the next commit; keep the file as it was.
            if (!dropped.empty()) Keep(*path, &text, result);
            // A main file that is there but unusable would be replaced by the next commit.
            if (source == SaveLoadResult::Source::Backup && IsRegularFile(file))
                Keep(file, nullptr, result);
            result.source = source;
            // A backup never counts, because the bytes compared in Commit are those of the main
            // file. After dropped tags the flag stays down too, so such a file cannot become the
            // backup by the quick way.
            knowsGood_ = source == SaveLoadResult::Source::Main && dropped.empty();
            if (knowsGood_) knownGood_ = text;
            out = std::move(loaded);
            return result;
        }
        // ReadWholeFile already names the path in its problem, while Parse does not know it, so
        // only the second kind gets the path in front.
        result.problems.push_back(status == FileReadStatus::Ok ? path->string() + ": " + problem
                                                               : problem);
    }

    // Nothing usable: keep the broken bytes for whoever wants to look at them, out of the way
    // of the fresh start.
    out.Clear();
    for (const fs::path* broken : {&file, &backup}) {
        if (!IsRegularFile(*broken)) continue;
        // Keep reports success only through this list, so its growth tells whether the file was
        // moved. movedAsidePath names the first one moved, the main file if that succeeded.
        const std::size_t kept = result.quarantined.size();
        Keep(*broken, nullptr, result);
        if (result.quarantined.size() > kept && !result.movedAside) {
            result.movedAside = true;
            result.movedAsidePath = result.quarantined.back();
        }
    }
    return result;
}

// A null text means the file itself is to be moved; otherwise the given bytes are copied. After a
// failure the bytes are stored as well, because Commit may retry when the file has changed.
void SaveFile::Keep(const fs::path& path, const std::string* text, SaveLoadResult& result) {
    if (!Quarantine(path, text, result))
        unkept_.push_back({path, text != nullptr, text != nullptr ? *text : std::string()});
}

bool SaveFile::KeepWhatMustBeKept(std::string& problem) {
    while (!unkept_.empty()) {
        // Refers into the vector, so it must not be used after pop_back. A failed entry stays in
        // the list, and the next commit tries it again.
        const Unkept& u = unkept_.back();
        // A file moved or changed since is no longer this object's to keep.
        if (!u.copy && !IsRegularFile(u.path)) {
            unkept_.pop_back();
            continue;
        }
        fs::path kept;
        std::string why;
        if (u.copy ? !KeepCopyAside(u.path, u.text, kept, why)
                   : !MoveAside(u.path, u.path, kept, why)) {
            problem = "not replacing " + u.path.string() + " before it is kept: " + why;
            return false;
        }
        unkept_.pop_back();
    }
    return true;
}

// Makes one attempt and reports either outcome in result.problems; the final name goes to
// quarantined only on success.
bool SaveFile::Quarantine(const fs::path& path, const std::string* text, SaveLoadResult& result) {
    fs::path kept;
    std::string why;
    bool ok =
        text != nullptr ? KeepCopyAside(path, *text, kept, why) : MoveAside(path, path, kept, why);
    if (!ok) {
        result.problems.push_back(why);
        return false;
    }
    result.quarantined.push_back(kept.string());
    result.problems.push_back((text != nullptr ? "kept a copy of " : "moved ") + path.string() +
                              (text != nullptr ? " as " : " aside to ") + kept.string());
    return true;
}

bool SaveFile::Commit(const TaggedStore& store, std::string* error) {
    std::string problem;
    // Captures problem by reference, so the text must be set before the call. An empty path means
    // there is no temporary file to remove.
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

    // Never replace what could not be kept.
    if (!KeepWhatMustBeKept(problem)) return fail({});

    std::string text = Serialize(store);
    const fs::path tmp = WithSuffix(file, ".tmp");
    // The new save is complete and flushed under another name before the old files are touched, so
    // a full disk fails here with both of them intact.
    if (!WriteTemporaryFile(tmp, text, problem)) return fail(tmp);

    // Keep the previous file as the backup, but only when it loads whole: a damaged main file
    // must not replace a good backup.
    std::string previous;
    std::string ignored;
    const bool readable = ReadWholeFile(file, previous, ignored) == FileReadStatus::Ok;
    bool linked = false;
    // The last commit's renames reach the disk before this one's begin (see the header).
    folderSync_.Wait();
    // The file is read again and compared because something else may have changed it since the
    // last load or commit. Equal bytes are known to parse, which spares a second parse and a
    // second write of the same data.
    if (readable && knowsGood_ && previous == knownGood_) {
        const fs::path backupTmp = WithSuffix(backup, ".tmp");
        // unlink removes a planted link itself; link then refuses anything put back meanwhile.
        ::unlink(backupTmp.c_str());
        // The link gives the main file a second name, which is then renamed over the old backup.
        // The main file keeps its own name throughout, so no moment passes without one.
        linked = ::link(file.c_str(), backupTmp.c_str()) == 0 &&
                 ::rename(backupTmp.c_str(), backup.c_str()) == 0;
        if (!linked) ::unlink(backupTmp.c_str());
    }
    // A missing or unreadable main file leaves the existing backup in place. If linking failed,
    // for instance on a file system without hard links, the bytes are copied instead.
    if (readable && !linked) CopyToBackup(previous);

    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        // The next commit then parses the main file again before making it the backup.
        knowsGood_ = false;
        problem = ErrnoText("cannot replace", file, errno);
        return fail(tmp);
    }
    // One flush of the folder covers both renames: whichever of them a crash keeps, the main
    // file and the backup each hold a whole save whose bytes were flushed before. It runs on
    // a worker; the next commit, Delete and the destructor wait for it.
    folderSync_.Start(dir);
    // What was just written is now the main file, so the next commit can compare against it
    // without a load in between.
    knownGood_ = std::move(text);
    knowsGood_ = true;
    return true;
}

void SaveFile::CopyToBackup(const std::string& previous) {
    std::string ignored;
    TaggedStore check;
    std::vector<std::string> dropped;
    // A text that fails to parse or would lose even one tag does not replace the backup, which may
    // be the better of the two.
    if (!Parse(previous, check, ignored, &dropped) || !dropped.empty()) return;
    const fs::path backupTmp = WithSuffix(backup, ".tmp");
    if (!WriteTemporaryFile(backupTmp, previous, ignored) ||
        ::rename(backupTmp.c_str(), backup.c_str()) != 0)
        // The new file still goes in atomically; only the extra copy is missing.
        ::unlink(backupTmp.c_str());
}

bool SaveFile::Delete() {
    // The worker may still be flushing the folder for the last commit; the removals begin after it
    // is done.
    folderSync_.Wait();
    // Files waiting to be kept are given up here, so a later commit is not held back by them.
    unkept_.clear();
    bool ok = true;
    for (const fs::path& p : {file, backup, WithSuffix(file, ".tmp"), WithSuffix(backup, ".tmp"),
                              WithSuffix(file, ".broken.tmp"), WithSuffix(backup, ".broken.tmp")}) {
        std::error_code ec;
        // Removing a name that does not exist is not an error, so ok turns false only when a
        // removal really fails, and the loop still tries the rest. Files already under a .broken-
        // stamp are not in the list and stay.
        fs::remove(p, ec);
        if (ec) ok = false;
    }
    SyncDirectory(file.parent_path());
    return ok;
}

}  // namespace eng
