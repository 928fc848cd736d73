// The folder order of the code, bottom up (PELLION_LAYERS in the top CMakeLists.txt): a file
// includes only from its own folder and the folders below it.
#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// Cuts a comma-separated list into its items and drops empty ones, so "platform,,core," gives
// platform and core. Spaces are kept as part of a name.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

bool IsSource(const fs::path& p) {
    return p.extension() == ".h" || p.extension() == ".cpp";
}

// Every include line that names a higher folder of `order`, as "file:line: text (from -> to)".
std::vector<std::string> UpwardIncludes(const fs::path& root,
                                        const std::vector<std::string>& order) {
    // Captures the first folder of the include path. Only white space may stand before the #, so a
    // commented-out include does not match, and neither does a path without a slash.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([A-Za-z_]+)/)");
    std::vector<std::string> found;
    // The rank is the folder's place in the order, 0 being the lowest. Files in nested folders
    // take the rank of their top folder.
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const fs::path dir = root / order[rank];
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        // Directory iteration has no fixed order, so sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string text;
            for (int number = 1; std::getline(in, text); ++number) {
                std::smatch m;
                if (!std::regex_search(text, m, include)) continue;
                auto to = std::find(order.begin(), order.end(), m[1].str());
                // Folders outside the order, such as a library's, pass, and so do equal or lower
                // ranks. With platform, core, economy, a core file has rank 1: platform (0) passes
                // and economy (2) is reported.
                if (to == order.end() || static_cast<std::size_t>(to - order.begin()) <= rank)
                    continue;
                // The generic form has forward slashes on every platform, so the expected strings
                // in the tests hold everywhere. The line's text is kept with its indentation.
                found.push_back(fs::relative(file, root).generic_string() + ":" +
                                std::to_string(number) + ": " + text + " (" + order[rank] + " -> " +
                                *to + ")");
            }
        }
    }
    return found;
}

// Top folders holding sources that the order does not place.
std::vector<std::string> UnplacedFolders(const fs::path& root,
                                         const std::vector<std::string>& order) {
    static const std::set<std::string> outside = {"tests", "bench",   "build", "scripts",
                                                  "docs",  "content", ".git"};
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || outside.count(name) || name.starts_with(".") ||
            std::find(order.begin(), order.end(), name) != order.end())
            continue;
        // A folder counts only if a .h or .cpp file lies somewhere below it, so folders of pure
        // data need no place in the order.
        bool sources = false;
        for (const auto& f : fs::recursive_directory_iterator(entry.path()))
            sources = sources || (f.is_regular_file() && IsSource(f.path()));
        if (sources) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += "  " + l + "\n";
    return out;
}

// The temporary stream closes at the end of the statement, so the text is on disk before a scan
// reads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

TEST(LayerOrder, NoIncludeRunsUpTheFolderOrder) {
    const std::vector<std::string> order = Split(PELLION_LAYERS);
    // Stops the test here on a short list, since front and back need an element and a scan over an
    // empty order would find nothing and pass.
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), "platform");
    EXPECT_EQ(order.back(), "app");
    const std::vector<std::string> upward = UpwardIncludes(PELLION_SOURCE_TREE, order);
    EXPECT_TRUE(upward.empty()) << "includes that run up the folder order (" PELLION_LAYERS
                                   "); a lower folder learns from a higher one by an event or "
                                   "an interface it owns:\n"
                                << Lines(upward);
}

// Complements the scan above, which passes over folders the order does not name: a new source
// folder would otherwise go unchecked.
TEST(LayerOrder, EveryFolderWithSourcesHasAPlace) {
    const std::vector<std::string> unplaced =
        UnplacedFolders(PELLION_SOURCE_TREE, Split(PELLION_LAYERS));
    EXPECT_TRUE(unplaced.empty()) << "folders missing from PELLION_LAYERS:\n" << Lines(unplaced);
}

// The scan itself, on a small tree: the upward line is named with its file and number; own,
// lower, system and unknown-folder includes pass.
TEST(LayerOrder, ScanNamesAPlantedUpwardInclude) {
    TempDir root;
    Write(root.path() / "core/Panel.cpp",
          "#include \"core/Panel.h\"\n#include <vector>\n#include \"platform/Log.h\"\n"
          "// #include \"economy/Ledger.h\" in a comment is text\n"
          "#include \"economy/Ledger.h\"\n");
    // Economy may include core below it, and glm is not in the order, so this file adds nothing to
    // the report.
    Write(root.path() / "economy/Ledger.cpp",
          "#include \"core/Panel.h\"\n#include \"glm/glm.hpp\"\n");
    // Checks two things at once: spaces around the # still match, and a file in a subfolder is
    // ranked by platform.
    Write(root.path() / "platform/sub/Window.cpp", "  #  include \"core/Panel.h\"\n");
    Write(root.path() / "extra/Stray.cpp", "\n");
    const std::vector<std::string> order = {"platform", "core", "economy"};

    // Results come by rank first, so the platform file precedes the core one. The three spaces
    // after "1:" are the separator's one and the line's own two.
    EXPECT_EQ(UpwardIncludes(root.path(), order),
              (std::vector<std::string>{
                  "platform/sub/Window.cpp:1:   #  include \"core/Panel.h\" (platform -> core)",
                  "core/Panel.cpp:5: #include \"economy/Ledger.h\" (core -> economy)"}));
    EXPECT_EQ(UnplacedFolders(root.path(), order), std::vector<std::string>{"extra"});
}
