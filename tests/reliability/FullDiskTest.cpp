// A full disk, for real: the game runs on a small memory file system (mounted in a user and
// mount namespace of its own, so no root is needed) that has no room left. The save it loads
// holds a broken tag, so before anything replaces it a copy must be kept; on the full disk that
// copy cannot be written, and the file must then stay as it was. Once there is room again the
// next save keeps the copy and only then replaces the file.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Content.h"
#include "tests/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Shell(const std::string& script) {
    const int status = std::system(script.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<fs::path> Kept(const fs::path& dir) {
    std::vector<fs::path> found;
    if (!fs::exists(dir)) return found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("saveData.txt.broken-", 0) == 0)
            found.push_back(e.path());
    return found;
}

TEST(FullDiskTest, TheDamagedSaveIsNeverReplacedBeforeItsCopyIsKept) {
    if (Shell("unshare -rm sh -c 'd=$(mktemp -d) && mount -t tmpfs -o size=64k tmpfs $d && "
              "umount $d && rmdir $d' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no user and mount namespaces here to mount a small file system";
    TempDir dir;
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    // A save with a tag that is not what it says (an int holding a long text): it is dropped
    // at the load, and the file as it was must be kept as a copy. The text makes the copy much
    // larger than the save the game writes next, so the save still fits where the copy does not.
    const std::string bytes = R"({"format": "pellion-save", "version": 1, "tags": {)"
                              R"("resources": {"type": "string", "value": "4321,0,0"}, )"
                              R"("noise": {"type": "int", "value": ")" +
                              std::string(96 * 1024, 'x') + R"("}}})";
    { std::ofstream(dir.path() / "save.txt", std::ios::binary) << bytes; }
    const std::string game = std::string(PELLION_BINARY) + " --headless --content-dir " +
                             eng::Content::Directory().string() + " --data-dir $d";
    // In the namespace: mount 256 KiB, put the save in, fill the rest, then free 32 KiB (room
    // for the game's save, not for the copy); play, save and quit, copy what is on the disk out;
    // free the room, start and quit again, copy it out again.
    const std::string script =
        "unshare -rm sh -c 'set -e; d=$(mktemp -d); mount -t tmpfs -o size=256k tmpfs $d; "
        "mkdir -p $d/Pellion; cp " +
        (dir.path() / "save.txt").string() +
        " $d/Pellion/saveData.txt; "
        "dd if=/dev/zero of=$d/fill bs=4k 2>/dev/null || true; truncate -s -32K $d/fill; "
        "printf \"wait 1\\npause\\nstate\\nresume\\nquit\\n\" | " +
        game + " > " + (out / "full.json").string() +
        " 2>/dev/null; "
        "mkdir -p " +
        (out / "full").string() + "; cp $d/Pellion/saveData.txt* " + (out / "full").string() +
        "/; "
        "rm -f $d/fill; printf \"wait 1\\nquit\\n\" | " +
        game +
        " >/dev/null 2>&1; "
        "mkdir -p " +
        (out / "room").string() + "; cp $d/Pellion/saveData.txt* " + (out / "room").string() +
        "/; umount $d'";
    ASSERT_EQ(Shell(script), 0);

    // Full: no copy could be kept, so the file is as it was; the player was told.
    EXPECT_TRUE(Kept(out / "full").empty());
    EXPECT_EQ(ReadBytes(out / "full" / "saveData.txt"), bytes) << "replaced before it was kept";
    EXPECT_NE(ReadBytes(out / "full.json").find("Could not save your progress"), std::string::npos);
    // Room again: the copy holds the file as it was, the save is the game's.
    const std::vector<fs::path> kept = Kept(out / "room");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), bytes);
    const std::string saved = ReadBytes(out / "room" / "saveData.txt");
    EXPECT_NE(saved, bytes);
    EXPECT_NE(saved.find("4321,"), std::string::npos) << "the good tags load and save again";
}

}  // namespace
