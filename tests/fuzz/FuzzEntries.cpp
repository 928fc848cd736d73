/*
 * Turns raw fuzzer bytes into three kinds of trial: the text of a save file, edits to a saved
 * game, and command lines for a running game. Each entry point returns a list of faults, empty
 * when the input held up. They share one temporary folder and clear the saves in it before they
 * write or play, so two of them must not run at the same time. The game options fix the clock and
 * the seed, which keeps a kept input repeatable. SavedOwners edits a copy of a baseline that is
 * built once from a fresh game in both scenes.
 */
#include "tests/fuzz/FuzzEntries.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "platform/Log.h"
#include "platform/save/NumberText.h"
#include "platform/save/SaveFile.h"
#include "tests/TempDir.h"
#include "bench/reliability/GameInvariants.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Reads the fuzzer's bytes as choices; past the end every read gives zeros.
class Bytes {
public:
    explicit Bytes(std::string_view b) : b_(b) {}
    bool Done() const { return at_ >= b_.size(); }
    std::uint8_t Byte() { return at_ < b_.size() ? static_cast<std::uint8_t>(b_[at_++]) : 0; }
    std::string Text(std::size_t n) {
        // Clamps to what is left, so at_ can reach the end but never pass it and substr stays in
        // range.
        n = std::min(n, b_.size() - std::min(at_, b_.size()));
        std::string s(b_.substr(at_, n));
        at_ += n;
        return s;
    }
    template <class T>
    T Raw() {
        // A value cut off by the end of the input is filled with zero bytes: with 01 02 03 left, a
        // four-byte read sees 01 02 03 00. The copy through memcpy avoids reading the text at an
        // unsuitable alignment.
        std::string s = Text(sizeof(T));
        s.resize(sizeof(T), '\0');
        T v;
        std::memcpy(&v, s.data(), sizeof(T));
        return v;
    }

private:
    std::string_view b_;
    std::size_t at_ = 0;
};

// One folder for the whole run; every input starts from an empty save folder in it.
const fs::path& Root() {
    // Made on first use and kept until the program ends, so the path handed out stays valid for
    // every input.
    static TempDir dir("pellion-fuzz");
    return dir.path();
}

app::Options GameOptions(int scene) {
    app::Options o;
    o.headless = true;
    o.dataDir = Root().string();
    o.clockStart = 1'750'000'000.0;
    o.seed = 7;
    o.scene = scene;
    return o;
}

fs::path SavePath() {
    return Root() / "Pellion" / "saveData.txt";
}

void ClearSaves() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing; a folder that is not there is
    // no error.
    fs::remove_all(Root() / "Pellion", ec);
}

// A fresh game's saved tags in both scenes: what the fuzzer edits.
const eng::TaggedStore& Baseline() {
    // Runs two games on the first call only. That first call also empties the save folder, so a
    // caller must fetch the baseline before writing a save of its own.
    static const eng::TaggedStore store = [] {
        eng::TaggedStore merged;
        for (int scene : {0, 1}) {
            // Keeps the second scene from starting on a save the first one left. When both scenes
            // write a tag, the value from scene 0 stands.
            ClearSaves();
            app::GameSession s(GameOptions(scene), true);
            s.Start();
            s.Frames(10);
            for (const auto& e : reliability::SavedStore(s.engine()))
                if (!merged.Has(e.tag)) merged.Set(e.tag, e.value);
        }
        ClearSaves();
        eng::Log::Clear();
        return merged;
    }();
    return store;
}

void CheckRunning(app::GameSession& session, app::Protocol& protocol, const std::string& when,
                  std::vector<std::string>& faults) {
    for (const std::string& f : reliability::CheckGame(session.engine(), protocol.State()))
        faults.push_back(when + ": " + f);
}

}  // namespace

std::vector<std::string> SaveText(std::string_view bytes) {
    std::vector<std::string> faults;
    eng::TaggedStore parsed;
    std::string problem;
    // A text that does not parse is no fault. One that parses must survive writing and parsing
    // again with no tag dropped and none changed.
    if (eng::SaveFile::Parse(bytes, parsed, problem)) {
        const std::string written = eng::SaveFile::Serialize(parsed);
        eng::TaggedStore again;
        std::vector<std::string> dropped;
        if (!eng::SaveFile::Parse(written, again, problem, &dropped))
            faults.push_back("a parsed save does not parse once written: " + problem);
        else if (!dropped.empty())
            faults.push_back("a parsed save drops a tag once written: " + dropped[0]);
        else if (!(again == parsed))
            faults.push_back("a parsed save changes once written:" +
                             reliability::StoreDifferences(parsed, again));
    }

    ClearSaves();
    // Only the first NUL splits: "a", NUL, "b" gives main "a" and backup "b", and later NULs stay
    // in the backup. With no NUL, substr takes the whole input and no backup is written.
    const std::size_t nul = bytes.find('\0');
    std::error_code ec;
    // ClearSaves has removed the folder, and an ofstream does not create one.
    fs::create_directories(SavePath().parent_path(), ec);
    eng::SaveFile file(SavePath());
    auto write = [](const fs::path& p, std::string_view text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load reads it. Binary mode keeps line ends as the fuzzer gave them.
        std::ofstream(p, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    };
    write(SavePath(), bytes.substr(0, nul));
    if (nul != std::string_view::npos) write(file.BackupPath(), bytes.substr(nul + 1));
    eng::TaggedStore loaded;
    eng::SaveLoadResult result = file.Load(loaded);
    if (result.source == eng::SaveLoadResult::Source::None && !loaded.Empty())
        faults.push_back("a load that found nothing still returned tags");
    std::string error;
    // Whatever came out of the load, even an empty store, must be writable.
    if (!file.Commit(loaded, &error)) {
        faults.push_back("the loaded tags cannot be committed: " + error);
    } else {
        eng::TaggedStore reloaded;
        eng::SaveLoadResult second = file.Load(reloaded);
        // The commit has just written the main file, so falling back to the backup here means that
        // write was not readable.
        if (second.source != eng::SaveLoadResult::Source::Main)
            faults.push_back("a committed save does not load from the main file");
        else if (!(reloaded == loaded))
            faults.push_back("a committed save loads differently:" +
                             reliability::StoreDifferences(loaded, reloaded));
    }
    ClearSaves();
    return faults;
}

std::vector<std::string> SavedOwners(std::string_view bytes) {
    std::vector<std::string> faults;
    const eng::TaggedStore& base = Baseline();
    std::vector<std::string> tags;
    for (const auto& e : base)
        tags.push_back(e.tag);
    if (tags.empty()) return {"no saved object writes a tag"};

    Bytes in(bytes);
    // Only the lowest bit counts: a first byte of 3 picks scene 1.
    const int scene = in.Byte() & 1;
    // A copy, because the baseline is shared by all later inputs.
    eng::TaggedStore store = base;
    // Each edit is a tag byte, a kind byte and then the bytes of its value. After the scene byte,
    // 02 04 01 sets the third tag (given at least three) to true. An edit cut short reads zeros,
    // and the loop ends because every pass takes at least one byte while any are left.
    while (!in.Done()) {
        const std::string& tag = tags[in.Byte() % tags.size()];
        switch (in.Byte() % 7) {
            case 0:
                store.Remove(tag);
                break;
            case 1:
                store.Set(tag, in.Text(in.Byte()));
                break;
            case 2:
                store.Set(tag, in.Raw<std::int32_t>());
                break;
            case 3:
                // Any bit pattern is possible, NaN and infinity included; the finite check further
                // down wants none of them saved again.
                store.Set(tag, in.Raw<double>());
                break;
            case 4:
                store.Set(tag, (in.Byte() & 1) != 0);
                break;
            case 5: {
                // The saved text with one character changed or added: near misses of a list.
                std::string text = base.Get<std::string>(tag, "");
                // A position equal to the length means append. From "1,2", position 1 with 3B
                // replaces the comma and gives "1;2", while B1 has its top bit set and inserts
                // '1', giving "11,2". The start is the baseline value, not that of an earlier
                // edit.
                const std::size_t at = text.empty() ? 0 : in.Byte() % (text.size() + 1);
                const std::uint8_t c = in.Byte();
                if ((c & 0x80) || at == text.size())
                    text.insert(at, 1, static_cast<char>(c & 0x7f));
                else
                    text[at] = static_cast<char>(c);
                store.Set(tag, text);
                break;
            }
            default: {
                // A text made of the characters numbers and lists are written with.
                static constexpr char kAlphabet[] = "0123456789.-+eE,:;| nNaIif";
                std::string text;
                // Gives 0 to 39 characters. The minus one keeps the array's closing NUL out of the
                // choice.
                for (std::size_t n = in.Byte() % 40; n > 0; --n)
                    text += kAlphabet[in.Byte() % (sizeof kAlphabet - 1)];
                store.Set(tag, text);
                break;
            }
        }
    }

    ClearSaves();
    if (!eng::SaveFile(SavePath()).Commit(store)) return {"the edited save could not be written"};
    std::ostringstream out, err;
    eng::TaggedStore saved;
    {
        // The block ends this game before the next one starts, so the second sees only what the
        // first left in the save folder.
        app::GameSession session(GameOptions(scene), true);
        session.Start();
        app::Protocol protocol(session, out, err);
        CheckRunning(session, protocol, "after loading", faults);
        session.Frames(30);
        CheckRunning(session, protocol, "after half a second", faults);
        saved = reliability::SavedStore(session.engine());
        // get_if gives null for tags of other kinds, so only doubles are tested.
        for (const auto& e : reliability::SavedStore(session.engine(), false))
            if (const double* d = std::get_if<double>(&e.value); d && !std::isfinite(*d))
                faults.push_back("the game saves " + e.tag + " as a number that is not finite");
    }
    {
        app::GameSession session(GameOptions(scene), true);
        session.Start();
        // Taken before any frame runs, so that play cannot change the values being compared.
        eng::TaggedStore again = reliability::SavedStore(session.engine());
        if (!(again == saved))
            faults.push_back("the save does not come back as it was written:" +
                             reliability::StoreDifferences(saved, again));
    }
    ClearSaves();
    eng::Log::Clear();
    return faults;
}

std::vector<std::string> ProtocolLines(std::string_view bytes) {
    std::vector<std::string> faults;
    ClearSaves();
    std::ostringstream out, err;
    auto session = std::make_unique<app::GameSession>(GameOptions(0), true);
    session->Start();
    auto protocol = std::make_unique<app::Protocol>(*session, out, err);
    std::istringstream lines{std::string(bytes)};
    std::string line;
    // Lines that are passed over count towards the 48 as well.
    for (int n = 0; n < 48 && std::getline(lines, line); ++n) {
        const std::vector<std::string> words = app::SplitCommand(line);
        // Time is not what this explores: a line asking for more than a couple of seconds or
        // frames of play is passed over.
        bool costly = false;
        for (const std::string& w : words) {
            double v = 0;
            // Written as a negated comparison so that NaN counts as costly too. A line with 20 or
            // -20 runs; one with 20.5 is passed over.
            costly = costly || (eng::ParseDouble(w, v) && !(std::fabs(v) <= 20.0));
        }
        if (costly) continue;
        // Empties the buffer, so the answers read below belong to this line alone.
        out.str("");
        const bool goesOn = protocol->Execute(line);
        const std::string answers = out.str();
        // A line without words may stay silent; any other must produce output.
        if (!words.empty() && answers.empty()) faults.push_back("no answer to '" + line + "'");
        std::istringstream each(answers);
        for (std::string a; std::getline(each, a);)
            if (!nlohmann::json::accept(a)) faults.push_back("an answer is not JSON: " + a);
        // A command that ends the game is followed by a fresh start on the same session with a new
        // protocol, so the check below and the remaining lines have a running game.
        if (!goesOn) {
            session->Start();
            protocol = std::make_unique<app::Protocol>(*session, out, err);
        }
        CheckRunning(*session, *protocol, "after '" + line + "'", faults);
        // Stops at the first bad line, so that its faults are not buried under those of later
        // ones.
        if (!faults.empty()) break;
    }
    // The protocol was built on the session, so it goes first. The saves are cleared only after
    // both, so nothing written while closing is left over.
    protocol.reset();
    session.reset();
    ClearSaves();
    eng::Log::Clear();
    return faults;
}

}  // namespace fuzz
