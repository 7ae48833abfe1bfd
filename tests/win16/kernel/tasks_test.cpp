/*
 * Checks that the program and the DOS task have different handles, that ISWINOLDAPTASK tells them
 * apart, and that the DOS task's active flag can be switched.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "win16/runtime.h"

namespace {

using IsWinOldApTaskFn = BOOL (*)(HTASK);

IsWinOldApTaskFn look_up_iswinoldaptask() {
    // The way the program finds it: by name, in KERNEL, at run time.
    return reinterpret_cast<IsWinOldApTaskFn>(GetProcAddress(GetModuleHandle("KERNEL"), "ISWINOLDAPTASK"));
}

TEST(Tasks, ProgramAndDosTasksAreDistinct) {
    EXPECT_TRUE(GetCurrentTask());
    EXPECT_TRUE(win16::dos_task());
    EXPECT_NE(GetCurrentTask(), win16::dos_task());
}

TEST(Tasks, IsWinOldApTaskAnswersOnlyForTheDosTask) {
    const IsWinOldApTaskFn is_old_app_task = look_up_iswinoldaptask();
    ASSERT_NE(is_old_app_task, nullptr);
    EXPECT_NE(is_old_app_task(win16::dos_task()), 0);
    EXPECT_EQ(is_old_app_task(GetCurrentTask()), 0);
    // A null handle and a made-up one must give 0, just as the program's own task does.
    EXPECT_EQ(is_old_app_task(HTASK()), 0);
    EXPECT_EQ(is_old_app_task(HTASK(WORD{0x1234})), 0);
    // Module and function names are found in either case, and give the same address.
    EXPECT_EQ(reinterpret_cast<IsWinOldApTaskFn>(GetProcAddress(GetModuleHandle("kernel"), "IsWinOldApTask")),
              is_old_app_task);
}

TEST(Tasks, DosTaskActivity) {
    EXPECT_FALSE(win16::dos_task_active());
    win16::set_dos_task_active(true);
    EXPECT_TRUE(win16::dos_task_active());
    // Switched off again because the flag outlasts the test, whose first check expects it off.
    win16::set_dos_task_active(false);
    EXPECT_FALSE(win16::dos_task_active());
}

}  // namespace
