/*
 * Checks that one call resets the registered process-wide values and that further resets can be
 * registered.
 */
#include <gtest/gtest.h>

#include "core/GameStateManager.h"
#include "core/ProcessStatics.h"
#include "core/SaveManager.h"

TEST(ProcessStaticsTest, OneResetClearsEveryProcessWideValue) {
    GameStateManager::splashShown = true;
    SaveManager::saveDisabledForProcess = true;
    ProcessStatics::ResetAll();
    EXPECT_FALSE(GameStateManager::splashShown);
    EXPECT_FALSE(SaveManager::saveDisabledForProcess);
}

TEST(ProcessStaticsTest, ALaterOwnerRegistersItsOwnReset) {
    // The callback stays registered after this test, so its counter must be static to outlive the
    // function.
    static int resets = 0;
    ASSERT_TRUE(ProcessStatics::Register([] { ++resets; }));
    ProcessStatics::ResetAll();
    ProcessStatics::ResetAll();
    EXPECT_EQ(resets, 2);
}
