#include "platform/clock/TamperResistantClock.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr double kStart = 1700000000.0;

// A device clock, a boot-time counter and a boot id that the test moves by hand.
class TamperResistantClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pellion-clock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        stamp = root / "Pellion" / "clock.json";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    TamperResistantClock Make(double aheadLimit = std::numeric_limits<double>::infinity()) {
        return TamperResistantClock(
            stamp, [this] { return wall; }, [this] { return mono; }, [this] { return boot; },
            aheadLimit);
    }

    // Time passes for real: both the device clock and the counter move.
    void Pass(double seconds) {
        wall += seconds;
        mono += seconds;
    }
    void Reboot(double uptimeAfter) {
        boot = "boot-" + std::to_string(++boots);
        mono = uptimeAfter;
    }

    fs::path root, stamp;
    double wall = kStart;
    double mono = 500.0;
    std::string boot = "boot-0";
    int boots = 0;
};

TEST_F(TamperResistantClockTest, DeviceClockChangesWhileRunningChangeNothing) {
    TamperResistantClock clock = Make();
    EXPECT_EQ(clock.NowEpochSeconds(), kStart);
    Pass(10);
    wall -= 3600;  // moved back an hour
    EXPECT_EQ(clock.NowEpochSeconds(), kStart + 10);
    Pass(5);
    wall += 86400 * 3;  // and forward three days
    EXPECT_EQ(clock.NowEpochSeconds(), kStart + 15);
}

TEST_F(TamperResistantClockTest, BetweenRunsInOneBootOnlyRealTimeCounts) {
    struct Case {
        const char* name;
        double deviceShift;  // applied to the device clock while the game is closed
    };
    const Case cases[] = {
        {"unchanged", 0.0}, {"back one hour", -3600.0}, {"forward one day", 86400.0}};
    for (const Case& c : cases) {
        fs::remove(stamp);
        wall = kStart;
        {
            TamperResistantClock first = Make();
            Pass(30);
            EXPECT_TRUE(first.Persist()) << first.LastProblem();
        }
        Pass(100);
        wall += c.deviceShift;
        TamperResistantClock second = Make();
        EXPECT_EQ(second.NowEpochSeconds(), kStart + 130) << c.name;
        EXPECT_EQ(second.LastProblem(), "") << c.name;
    }
}

TEST_F(TamperResistantClockTest, AfterARebootTheClockNeverFallsBehindTheStamp) {
    struct Case {
        const char* name;
        double deviceAfter;  // device clock at the next start, relative to the stamp
        double expected;     // trusted time at the next start, relative to the stamp
    };
    const Case cases[] = {
        {"device ahead", 7200.0, 7200.0},
        {"device behind", -3600.0, 0.0},
        {"device equal", 0.0, 0.0},
    };
    for (const Case& c : cases) {
        fs::remove(stamp);
        wall = kStart;
        mono = 500.0;
        {
            TamperResistantClock first = Make();
            ASSERT_TRUE(first.Persist());
        }
        Reboot(3.0);
        wall = kStart + c.deviceAfter;
        TamperResistantClock second = Make();
        EXPECT_EQ(second.NowEpochSeconds(), kStart + c.expected) << c.name;
        Pass(20);
        EXPECT_EQ(second.NowEpochSeconds(), kStart + c.expected + 20) << c.name;
    }
}

// A run with the device clock far ahead (the year 9999) must not hold every later run there:
// a stamp further ahead of the device clock than the limit is not believed.
TEST_F(TamperResistantClockTest, AStampTooFarAheadOfTheDeviceIsNotBelieved) {
    constexpr double kLimit = 172800.0;
    constexpr double kYear9999 = 253370764800.0 - 60;
    struct Case {
        const char* name;
        bool reboot;
        double stampAt;   // device clock of the run that wrote the stamp
        double deviceAt;  // device clock at the next start
        double expected;  // trusted time at the next start
    };
    const Case cases[] = {
        {"after a reboot, within the limit", true, kStart, kStart - kLimit + 10, kStart},
        {"after a reboot, past the limit", true, kStart, kStart - kLimit - 10,
         kStart - kLimit - 10},
        {"after a reboot, from the year 9999", true, kYear9999, kStart, kStart},
        {"same boot, within the limit", false, kStart, kStart - kLimit + 10, kStart + 10},
        {"same boot, from the year 9999", false, kYear9999, kStart, kStart},
    };
    for (const Case& c : cases) {
        fs::remove(stamp);
        wall = c.stampAt;
        mono = 500.0;
        boot = "boot-0";
        {
            TamperResistantClock first = Make(kLimit);
            ASSERT_TRUE(first.Persist());
        }
        if (c.reboot)
            Reboot(3.0);
        else
            mono += 10;
        wall = c.deviceAt;
        TamperResistantClock second = Make(kLimit);
        EXPECT_EQ(second.NowEpochSeconds(), c.expected) << c.name;
        EXPECT_EQ(second.LastProblem().find("ahead of the device clock") != std::string::npos,
                  c.expected == c.deviceAt)
            << c.name;
    }
}

TEST_F(TamperResistantClockTest, AChainOfRunsKeepsEverySecond) {
    for (int run = 0; run < 5; ++run) {
        TamperResistantClock clock = Make();
        EXPECT_EQ(clock.NowEpochSeconds(), kStart + run * 70.0) << "run " << run;
        Pass(40);
        wall -= 500;  // the player keeps turning the device clock back
        clock.Persist();
        Pass(30);
    }
}

TEST_F(TamperResistantClockTest, MissingOrBadStampMeansNoStamp) {
    {
        TamperResistantClock clock = Make();
        EXPECT_EQ(clock.NowEpochSeconds(), kStart);
        EXPECT_NE(clock.LastProblem(), "");
    }
    EXPECT_TRUE(fs::exists(stamp)) << "the constructor writes the first stamp";

    const char* bad[] = {"", "not json", R"({"wall": "x", "mono": 1, "bootId": "boot-0"})",
                         R"({"mono": 1, "bootId": "boot-0"})", R"([1, 2])"};
    for (const char* text : bad) {
        std::ofstream(stamp, std::ios::trunc) << text;
        wall = kStart + 999;
        TamperResistantClock clock = Make();
        EXPECT_EQ(clock.NowEpochSeconds(), kStart + 999) << text;
        EXPECT_NE(clock.LastProblem(), "") << text;
        Pass(1);
    }
}

TEST_F(TamperResistantClockTest, UntrustworthyCountersFallBackToTheMaxRule) {
    // A stamp whose counter lies ahead of the current one cannot come from this boot.
    {
        TamperResistantClock first = Make();
        Pass(50);
        first.Persist();
    }
    mono = 10.0;
    wall = kStart - 1000;
    {
        TamperResistantClock second = Make();
        EXPECT_EQ(second.NowEpochSeconds(), kStart + 50);
        // A counter that steps back does not move the clock back.
        mono = 5.0;
        EXPECT_EQ(second.NowEpochSeconds(), kStart + 50);
    }
    // Without a boot id, every start counts as a new boot.
    boot.clear();
    mono = 100.0;
    wall = kStart + 60;
    {
        TamperResistantClock third = Make();
        third.Persist();
    }
    mono += 10;
    wall = kStart + 5000;
    TamperResistantClock fourth = Make();
    EXPECT_EQ(fourth.NowEpochSeconds(), kStart + 5000);
}

TEST_F(TamperResistantClockTest, UnwritableStampIsReportedNotFatal) {
    fs::create_directories(stamp);  // a folder where the file should be
    TamperResistantClock clock = Make();
    EXPECT_EQ(clock.NowEpochSeconds(), kStart);
    EXPECT_FALSE(clock.Persist());
    EXPECT_NE(clock.LastProblem(), "");
    Pass(3);
    EXPECT_EQ(clock.NowEpochSeconds(), kStart + 3);
}

TEST_F(TamperResistantClockTest, RealSourcesGiveTheCurrentTime) {
    // Not std::time: glibc reads the coarse clock there, a few ms behind, so just after a second
    // turns its whole second lags the precise clock's by one.
    const double before = TamperResistantClock::SystemWallSeconds();
    TamperResistantClock clock(stamp);
    const double now = clock.NowEpochSeconds();
    const double after = TamperResistantClock::SystemWallSeconds();
    EXPECT_GE(now, before - 1.0);
    EXPECT_LE(now, after + 1.0);
    EXPECT_GT(TamperResistantClock::BootTimeSeconds(), 0.0);
    if (fs::exists("/proc/sys/kernel/random/boot_id")) {
        EXPECT_EQ(TamperResistantClock::ReadBootId().size(), 36u);
    }
}

}  // namespace
}  // namespace eng
