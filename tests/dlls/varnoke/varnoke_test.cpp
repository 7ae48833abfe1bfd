// The activity hook loaded as the program loads it: LoadLibrary from the program's lib/
// folder, entries by ordinal.
#include <gtest/gtest.h>

#include <windows.h>

#include "win16/runtime.h"

namespace {

using HookFn = WORD (*)();

// Each test gets its own fixture, which loads the module, looks up ordinals 3, 4 and 5 and unloads
// it again, so the tests themselves start with the hook not installed.
class VarnokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibrary("VARNOKE");
        // In Win16, LoadLibrary reports failure as a value below 32, not only as null.
        ASSERT_GE(module_.value, 32) << "varnoke.so not found in " << win16::module_dir();
        install_ = reinterpret_cast<HookFn>(GetProcAddress(module_, MAKEINTRESOURCE(3)));
        remove_ = reinterpret_cast<HookFn>(GetProcAddress(module_, MAKEINTRESOURCE(4)));
        activity_ = reinterpret_cast<HookFn>(GetProcAddress(module_, MAKEINTRESOURCE(5)));
        ASSERT_NE(install_, nullptr);
        ASSERT_NE(remove_, nullptr);
        ASSERT_NE(activity_, nullptr);
    }
    // GoogleTest calls this even when an assertion in SetUp failed, hence the checks. The hook is
    // removed while its code is still loaded; after a test that removed it itself, this is a
    // second removal.
    void TearDown() override {
        if (remove_) remove_();
        if (module_) FreeLibrary(module_);
    }

    HINSTANCE module_;
    HookFn install_ = nullptr;
    HookFn remove_ = nullptr;
    HookFn activity_ = nullptr;
};

TEST_F(VarnokeTest, ReportsActivityOnceSinceTheLastCall) {
    install_();
    EXPECT_EQ(activity_(), 0);
    win16::report_activity();
    win16::report_activity();
    EXPECT_NE(activity_(), 0);
    EXPECT_EQ(activity_(), 0) << "one report covers everything since the previous call";
}

TEST_F(VarnokeTest, SeesNothingBeforeInstallOrAfterRemove) {
    win16::report_activity();
    EXPECT_EQ(activity_(), 0);
    install_();
    EXPECT_EQ(activity_(), 0) << "input before the hook was installed is not reported";
    remove_();
    win16::report_activity();
    EXPECT_EQ(activity_(), 0);
}

}  // namespace
