/*
 * Checks how modules are found, counted and released, and how their functions are looked up. The
 * fixture registers FAKEDEC in the process and points the loader at a folder of real shared
 * objects, so both kinds go through the same LoadLibrary, GetProcAddress and FreeLibrary calls.
 * Function pointers come back untyped and are cast to the aliases below, which must match the
 * exported signatures.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <unistd.h>

#include <string>

#include "module_fixture.h"
#include "win16/runtime.h"

namespace {

using kernel_test::ModuleTest;

using UnaryFn = int (*)(int);
using BinaryFn = int (*)(int, int);
using NullaryFn = int (*)();
using AllocFn = WORD (*)(DWORD);

// Names match without regard to case but must be complete, so the prefix IMAGE_EXPAND finds
// nothing. Ordinals are the numbers in the export table, not positions: FAKEDEC has two entries, 1
// and 7, and asking for 2 gives null.
TEST_F(ModuleTest, RegisteredModuleByOrdinalAndName) {
    const HINSTANCE module = LoadLibrary("FAKEDEC");
    ASSERT_FALSE(module < HINSTANCE_ERROR);
    EXPECT_EQ(GetModuleHandle("FAKEDEC"), module);
    const auto by_name = reinterpret_cast<UnaryFn>(GetProcAddress(module, "IMAGE_EXPAND_MEM"));
    const auto by_ordinal = reinterpret_cast<UnaryFn>(GetProcAddress(module, MAKEINTRESOURCE(1)));
    ASSERT_NE(by_name, nullptr);
    EXPECT_EQ(by_name, by_ordinal);
    EXPECT_EQ(by_name(21), 42);
    EXPECT_EQ(GetProcAddress(module, "image_expand_mem"), GetProcAddress(module, "IMAGE_EXPAND_MEM"));
    EXPECT_EQ(reinterpret_cast<NullaryFn>(GetProcAddress(module, MAKEINTRESOURCE(7)))(), 42);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(2)), nullptr);
    EXPECT_EQ(GetProcAddress(module, "IMAGE_EXPAND"), nullptr);
    EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
    FreeLibrary(module);
    EXPECT_FALSE(GetModuleHandle("FAKEDEC"));
}

// A small-letter file name and a full DOS path both reduce to the module name FAKEDEC. Two loads
// therefore share one handle, and the module stays until the second free.
TEST_F(ModuleTest, LoadsAreCountedUntilTheLastFree) {
    const HINSTANCE first = LoadLibrary("fakedec.dll");  // a file name names the same module
    const HINSTANCE second = LoadLibrary("C:\\VMR\\FAKEDEC");
    ASSERT_FALSE(first < HINSTANCE_ERROR);
    EXPECT_EQ(first, second);
    FreeLibrary(first);
    EXPECT_EQ(GetModuleHandle("FAKEDEC"), first);
    EXPECT_NE(GetProcAddress(first, "IMAGE_EXPAND_MEM"), nullptr);
    FreeLibrary(second);
    EXPECT_FALSE(GetModuleHandle("FAKEDEC"));
    EXPECT_EQ(GetProcAddress(first, "IMAGE_EXPAND_MEM"), nullptr);  // a freed handle finds nothing
    FreeLibrary(first);                                             // and freeing it again is harmless
}

TEST_F(ModuleTest, SharedObjectFromTheModuleFolder) {
    const std::size_t blocks_before = win16::live_global_blocks();
    const HINSTANCE module = LoadLibrary("KTESTMOD");
    ASSERT_FALSE(module < HINSTANCE_ERROR) << "result " << module.value;
    const auto add = reinterpret_cast<BinaryFn>(GetProcAddress(module, "KTESTMOD_ADD"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add, reinterpret_cast<BinaryFn>(GetProcAddress(module, MAKEINTRESOURCE(1))));
    EXPECT_EQ(add(40, 2), 42);
    EXPECT_EQ(reinterpret_cast<NullaryFn>(GetProcAddress(module, MAKEINTRESOURCE(2)))(), 7);

    // The module allocates through the same win16 the test uses: one table of blocks.
    const auto alloc = reinterpret_cast<AllocFn>(GetProcAddress(module, "AllocBlock"));
    ASSERT_NE(alloc, nullptr);
    // The module returns the bare 16-bit handle value, which is wrapped again here so that the
    // test can measure and free a block it did not allocate itself.
    const HGLOBAL block(alloc(300));
    EXPECT_EQ(win16::live_global_blocks(), blocks_before + 1);
    EXPECT_EQ(GlobalSize(block), 300u);
    EXPECT_FALSE(GlobalFree(block));

    // This second load raises the count to two, hence the two frees that follow.
    EXPECT_EQ(LoadLibrary("ktestmod"), module);
    FreeLibrary(module);
    FreeLibrary(module);
    EXPECT_FALSE(GetModuleHandle("KTESTMOD"));
}

// C:\VMR\ holds photos, and anyone may put files there: a module lying in it is never
// loaded, however its name is asked for.
TEST_F(ModuleTest, NoModuleComesFromTheProgramDirectory) {
    // An empty folder, named by process id so that parallel runs do not collide, becomes the
    // module folder while the real one is mounted as C:\VMR. KTESTMOD is thus present in the
    // program directory, and result 2 shows that it was not looked for there.
    const std::filesystem::path elsewhere = std::filesystem::temp_directory_path() /
                                            ("vmr-no-modules-" + std::to_string(::getpid()));
    std::filesystem::create_directories(elsewhere);
    win16::set_module_dir(elsewhere);
    win16::set_mounts({KERNEL_TEST_MODULE_DIR, std::filesystem::temp_directory_path()});
    for (const char* name : {"KTESTMOD", "ktestmod.so", "C:\\VMR\\KTESTMOD.DLL"}) {
        EXPECT_EQ(LoadLibrary(name).value, 2) << name;
    }
    EXPECT_FALSE(GetModuleHandle("KTESTMOD"));
    std::filesystem::remove(elsewhere);
}

// A failed load returns a small code in place of a handle: 2 for a module not found, also for a
// null name, and 11 for a file that is no valid module. Such a code used as a handle finds no
// function.
TEST_F(ModuleTest, FailuresAreValuesBelowHinstanceError) {
    EXPECT_EQ(LoadLibrary("NOSUCH").value, 2);
    EXPECT_EQ(LoadLibrary("KNOEXP").value, 11);  // a shared object without an export table
    EXPECT_EQ(LoadLibrary(nullptr).value, 2);
    EXPECT_FALSE(GetModuleHandle("KNOEXP"));
    EXPECT_EQ(GetProcAddress(HINSTANCE(WORD{2}), "X"), nullptr);
}

TEST_F(ModuleTest, RegisteredModuleComesBeforeASharedObject) {
    // Static because registration takes the table by address, and the table must last as long as
    // it is registered.
    static const ModuleExport entries[] = {{1, "KTESTMOD_ADD", WIN16_EXPORT_FN(kernel_test::FAKEDEC_EXPAND)}};
    static const ModuleExportTable stand_in{"KTESTMOD", entries, 1};
    win16::register_module(&stand_in);
    const HINSTANCE module = LoadLibrary("KTESTMOD");
    // The registered function doubles its one argument, so 5 gives 10; KTESTMOD_ADD in the shared
    // object takes two arguments and adds them.
    EXPECT_EQ(reinterpret_cast<UnaryFn>(GetProcAddress(module, "KTESTMOD_ADD"))(5), 10);
    FreeLibrary(module);
    // TearDown unregisters only FAKEDEC, so without this line the entry would hide the shared
    // object from later tests in the same process.
    win16::unregister_module("KTESTMOD");
}

// KERNEL has a handle before any load, and one free more than there were loads does not remove it.
TEST_F(ModuleTest, KernelIsAlwaysThere) {
    const HMODULE kernel = GetModuleHandle("KERNEL");
    ASSERT_TRUE(kernel);
    EXPECT_EQ(LoadLibrary("KERNEL"), kernel);
    FreeLibrary(kernel);
    FreeLibrary(kernel);
    EXPECT_EQ(GetModuleHandle("KERNEL"), kernel);
    EXPECT_FALSE(GetModuleHandle("NOSUCH"));
    EXPECT_FALSE(GetModuleHandle(nullptr));
}

}  // namespace
