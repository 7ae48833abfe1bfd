/*
 * Loads small program images through the runtime and checks that imports are bound, or that a
 * failed load leaves nothing behind. An image lists exports and imports, and each import carries
 * the address of a slot that the loader fills in. The success test calls through the slots, then
 * unloads the program and checks that its modules are gone. The failure test pairs a good import
 * with a bad one.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "module_fixture.h"
#include "win16/runtime.h"

namespace {

using kernel_test::ModuleTest;

// Never called here; its address is what GetProcAddress has to return for the program's export.
LRESULT WND_PROC(HWND, UINT, WPARAM, LPARAM) { return 0; }

const ModuleExport kProgramExports[] = {{1, "WND_PROC", WIN16_EXPORT_FN(WND_PROC)}};

// The imports point at these members, so an instance must outlive the load. Null means not bound.
struct Slots {
    FARPROC expand = nullptr;
    FARPROC by_ordinal = nullptr;
    FARPROC old_app = nullptr;
    FARPROC shared = nullptr;
};

// The 1 is the number of entries in kProgramExports and has to change with it.
ProgramImage make_image(const ModuleImport* imports, std::size_t count) {
    return ProgramImage{"QUILN", "Screen Saver", "VMR.EXE", kProgramExports, 1, imports, count, nullptr, nullptr};
}

TEST_F(ModuleTest, LoadProgramBindsEveryImport) {
    // Two imports are bound by name, with ordinal 0, and two by ordinal, with a null name.
    Slots slots;
    const ModuleImport imports[] = {
        {"FAKEDEC", 0, "IMAGE_EXPAND_MEM", &slots.expand},
        {"FAKEDEC", 7, nullptr, &slots.by_ordinal},
        {"KERNEL", 0, "ISWINOLDAPTASK", &slots.old_app},
        {"KTESTMOD", 1, nullptr, &slots.shared},
    };
    const ProgramImage image = make_image(imports, 4);
    HINSTANCE instance;
    std::string error;
    ASSERT_TRUE(win16::load_program(image, &instance, &error)) << error;

    // The runtime hands back the address of this very image, so the image must stay alive until
    // unload_program.
    EXPECT_EQ(win16::program_image(), &image);
    EXPECT_TRUE(instance);
    EXPECT_EQ(GetModuleHandle("QUILN"), instance);
    EXPECT_EQ(GetProcAddress(instance, "WND_PROC"), WIN16_EXPORT_FN(WND_PROC));
    // Calling through the slots shows that each holds the right function and not merely some
    // pointer.
    EXPECT_EQ(reinterpret_cast<int (*)(int)>(slots.expand)(4), 8);
    EXPECT_EQ(reinterpret_cast<int (*)()>(slots.by_ordinal)(), 42);
    EXPECT_EQ(slots.old_app, GetProcAddress(GetModuleHandle("KERNEL"), "ISWINOLDAPTASK"));
    EXPECT_EQ(reinterpret_cast<int (*)(int, int)>(slots.shared)(1, 2), 3);

    char path[144];
    // 14 is the length of the path without its terminator.
    EXPECT_EQ(GetModuleFileName(instance, path, sizeof path), 14);
    EXPECT_STREQ(path, "C:\\VMR\\VMR.EXE");
    char small[8];
    std::memset(small, '#', sizeof small);
    // Size 5 gives four characters and a terminator; the byte behind them must stay '#'.
    EXPECT_EQ(GetModuleFileName(instance, small, 5), 4);
    EXPECT_STREQ(small, "C:\\V");
    EXPECT_EQ(small[5], '#');
    EXPECT_EQ(GetModuleFileName(HINSTANCE(WORD{0x4444}), path, sizeof path), 0);

    // The program holds its libraries: loading and freeing one more time leaves it loaded.
    const HINSTANCE decoder = GetModuleHandle("FAKEDEC");
    ASSERT_TRUE(decoder);
    FreeLibrary(LoadLibrary("FAKEDEC"));
    EXPECT_EQ(GetModuleHandle("FAKEDEC"), decoder);

    win16::unload_program();
    EXPECT_FALSE(GetModuleHandle("QUILN"));
    EXPECT_FALSE(GetModuleHandle("FAKEDEC"));
    EXPECT_FALSE(GetModuleHandle("KTESTMOD"));
    EXPECT_EQ(win16::program_image(), nullptr);
}

// Both words must appear in the error text, so that it names the module and what was wrong with
// it.
struct FailureCase {
    ModuleImport import;
    const char* expected_words[2];
};

TEST_F(ModuleTest, LoadProgramFailsNamingTheMissingModuleOrEntry) {
    FARPROC good = nullptr;
    FARPROC slot = nullptr;
    const FailureCase cases[] = {
        {{"SORNDEC", 0, "IMAGE_EXPAND_MEM", &slot}, {"SORNDEC", "sorndec.so"}},
        {{"FAKEDEC", 0, "IMAGE_SHRINK", &slot}, {"FAKEDEC", "IMAGE_SHRINK"}},
        {{"FAKEDEC", 9, nullptr, &slot}, {"FAKEDEC", "ordinal 9"}},
        {{"KNOEXP", 1, nullptr, &slot}, {"KNOEXP", "export table"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.expected_words[1]);
        // The good import comes first, so the loader has already had FAKEDEC to deal with when the
        // second one fails. The checks below can then show that the library is released and the
        // first slot is still null.
        const ModuleImport imports[] = {{"FAKEDEC", 0, "IMAGE_EXPAND_MEM", &good}, c.import};
        const ProgramImage image = make_image(imports, 2);
        HINSTANCE instance;
        std::string error;
        EXPECT_FALSE(win16::load_program(image, &instance, &error));
        for (const char* word : c.expected_words) EXPECT_NE(error.find(word), std::string::npos) << error;
        // Nothing stays behind: no slot bound, no program module, no library held.
        EXPECT_EQ(good, nullptr);
        EXPECT_EQ(slot, nullptr);
        EXPECT_FALSE(GetModuleHandle("QUILN"));
        EXPECT_FALSE(GetModuleHandle("FAKEDEC"));
        EXPECT_EQ(win16::program_image(), nullptr);
    }
}

}  // namespace
