// The imj commands; each returns the process exit code and reports errors on stderr.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace imj {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// `default_dir` is where add writes and what list shows when no DIR is named: the current
// directory, or the photos folder the installed imj names with --default-dir.
int add_command(const std::vector<std::string>& args, const std::filesystem::path& default_dir);
int list_command(const std::vector<std::string>& args, const std::filesystem::path& default_dir);
void print_help();

}  // namespace imj
