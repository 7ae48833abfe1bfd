/*
 * Checks that procedure instances can be called, are counted one by one and are freed one by one.
 * Each test takes the live count first and compares against it, so instances that already exist do
 * not matter.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "win16/runtime.h"

namespace {

// The two results differ so that a call shows which procedure an instance leads to.
BOOL FIRST_PROC(HWND, UINT, WPARAM, LPARAM) { return 11; }
BOOL SECOND_PROC(HWND, UINT, WPARAM, LPARAM) { return 22; }

TEST(ProcInstances, CountedPerInstanceAndCallable) {
    const std::size_t before = win16::live_proc_instances();
    const HINSTANCE instance(WORD{0x0106});
    FARPROC first = MakeProcInstance((FARPROC)FIRST_PROC, instance);
    // Asking again for the same procedure and handle still adds an instance, hence before + 3
    // below.
    FARPROC again = MakeProcInstance((FARPROC)FIRST_PROC, instance);
    FARPROC second = MakeProcInstance((FARPROC)SECOND_PROC, instance);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(win16::live_proc_instances(), before + 3);
    EXPECT_EQ(((DLGPROC)first)(HWND(), 0, 0, 0), 11);
    EXPECT_EQ(((DLGPROC)second)(HWND(), 0, 0, 0), 22);

    FreeProcInstance(first);
    EXPECT_EQ(win16::live_proc_instances(), before + 2);  // the second instance of FIRST_PROC lives on
    FreeProcInstance(again);
    FreeProcInstance(again);  // already freed: nothing happens
    EXPECT_EQ(win16::live_proc_instances(), before + 1);
    FreeProcInstance(second);
    EXPECT_EQ(win16::live_proc_instances(), before);
}

TEST(ProcInstances, UnknownAndNullPointersAreIgnored) {
    const std::size_t before = win16::live_proc_instances();
    // This is the procedure's own address, not a pointer from MakeProcInstance, so there is no
    // instance to free.
    FreeProcInstance((FARPROC)SECOND_PROC);
    FreeProcInstance(nullptr);
    EXPECT_EQ(MakeProcInstance(nullptr, HINSTANCE()), nullptr);
    EXPECT_EQ(win16::live_proc_instances(), before);
}

}  // namespace
