// Takes the directory of the test modules as the folder modules are loaded from, and
// registers an in-process module that stands in for a decoder library.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>

#include "win16/runtime.h"

namespace kernel_test {

inline int FAKEDEC_EXPAND(int value) { return value * 2; }
inline int FAKEDEC_ORDINAL_ONLY() { return 42; }

inline const ModuleExport kFakeDecoderExports[] = {
    {1, "IMAGE_EXPAND_MEM", WIN16_EXPORT_FN(FAKEDEC_EXPAND)},
    {7, nullptr, WIN16_EXPORT_FN(FAKEDEC_ORDINAL_ONLY)},
};
inline const ModuleExportTable kFakeDecoder{"FAKEDEC", kFakeDecoderExports, 2};

class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        win16::set_module_dir(KERNEL_TEST_MODULE_DIR);
        win16::set_mounts({std::filesystem::temp_directory_path(), std::filesystem::temp_directory_path()});
        win16::register_module(&kFakeDecoder);
    }
    void TearDown() override {
        win16::unload_program();
        win16::unregister_module("FAKEDEC");
        win16::set_module_dir({});
        win16::set_mounts({});
    }
};

}  // namespace kernel_test
