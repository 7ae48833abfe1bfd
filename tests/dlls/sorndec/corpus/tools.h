// The Debian tools the conformance corpus is made and checked with, run as child processes
// with their arguments passed as they are (no shell).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corpus {

// libjpeg-turbo-progs' cjpeg, djpeg, jpegtran and wrjpgcom, and ImageMagick's own convert
// (the first `convert` on PATH may be something else).
struct ToolNames {
    static constexpr const char* kCjpeg = "cjpeg";
    static constexpr const char* kDjpeg = "djpeg";
    static constexpr const char* kJpegtran = "jpegtran";
    static constexpr const char* kWrjpgcom = "wrjpgcom";
    static constexpr const char* kMagick = "convert-im6.q16";
};

// Why the corpus cannot be made here (a tool or the sample photographs are missing), or
// nullopt when everything is in place.
std::optional<std::string> missing_prerequisite();

// The folder of the sample photographs.
std::filesystem::path photo_folder();

struct ToolResult {
    int exit_code = -1;
    std::string errors;  // what the tool wrote on standard error
};

// Runs `argv` (argv[0] looked up on PATH) with standard output into `out` and, when given,
// standard input from `in`.
ToolResult run_tool(const std::vector<std::string>& argv, const std::filesystem::path& out,
                    const std::filesystem::path& in = {});

}  // namespace corpus
