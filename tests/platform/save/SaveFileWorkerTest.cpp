// The folder flush of a commit runs on a worker; these watch it through a flush function that
// records what the folder held when it ran.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/save/SaveFile.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TaggedStore Numbered(int32_t n) {
    TaggedStore s;
    s.Set("counter", n);
    return s;
}

int32_t CounterIn(const fs::path& p) {
    SaveFile reader(p);
    TaggedStore loaded;
    reader.Load(loaded);
    return loaded.Get<int32_t>("counter", -1);
}

class SaveFileWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pellion-flush-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        path = root / "Pellion" / "saveData.txt";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root, path;
};

// Were a commit to rename before the last one's flush, a power loss could leave neither the
// last commit nor the one before in the main file. The first flush holds on while a second
// commit runs beside it; the second must neither return nor rename until the flush is done.
TEST_F(SaveFileWorkerTest, ACommitRenamesNothingUntilTheLastCommitsFolderFlushIsDone) {
    std::mutex m;
    std::condition_variable cv;
    bool secondReturned = false;
    std::vector<int32_t> mainAtFlush;
    std::vector<bool> secondDoneAtFlush;
    SaveFile file(path, [&](const fs::path& dir) {
        std::unique_lock<std::mutex> lock(m);
        if (mainAtFlush.empty())
            // Long enough for a second commit that does not wait to finish; a correct one
            // cannot finish before this returns.
            cv.wait_for(lock, std::chrono::milliseconds(300), [&] { return secondReturned; });
        mainAtFlush.push_back(CounterIn(path));
        secondDoneAtFlush.push_back(secondReturned);
        SyncDirectory(dir);
    });
    ASSERT_TRUE(file.Commit(Numbered(1)));
    std::thread second([&] {
        const bool ok = file.Commit(Numbered(2));
        std::lock_guard<std::mutex> lock(m);
        EXPECT_TRUE(ok);
        secondReturned = true;
        cv.notify_all();
    });
    second.join();
    ASSERT_TRUE(file.Commit(Numbered(3)));
    EXPECT_EQ(CounterIn(path), 3);
    {
        std::lock_guard<std::mutex> lock(m);
        ASSERT_GE(mainAtFlush.size(), 2u);
        EXPECT_EQ(mainAtFlush[0], 1);
        EXPECT_FALSE(secondDoneAtFlush[0]);
        EXPECT_EQ(mainAtFlush[1], 2);
    }
}

// The program ends right after its last save: that save's flush must still happen, and a
// Delete must not race a pending flush of the names it removes.
TEST_F(SaveFileWorkerTest, EndingOrDeletingWaitsForThePendingFlush) {
    struct Case {
        const char* name;
        bool deleteFirst;
    };
    for (const Case& c : {Case{"destroyed", false}, Case{"deleted", true}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> flushed{0};
        {
            SaveFile file(path, [&](const fs::path& dir) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                SyncDirectory(dir);
                ++flushed;
            });
            ASSERT_TRUE(file.Commit(Numbered(7)));
            if (c.deleteFirst) {
                EXPECT_TRUE(file.Delete());
                EXPECT_EQ(flushed.load(), 1);
                EXPECT_FALSE(fs::exists(path));
            }
        }
        EXPECT_EQ(flushed.load(), 1);
    }
}

}  // namespace
}  // namespace eng
