// The imj commands; each returns the process exit code and reports errors on stderr.
#pragma once

#include <string>
#include <vector>

namespace imj {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int add_command(const std::vector<std::string>& args);
int list_command(const std::vector<std::string>& args);
void print_help();

}  // namespace imj
