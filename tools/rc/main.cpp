// vmr_rc: compiles a resource script into C++ source of constant resource tables.
//   vmr_rc --symbol NAME [-I DIR]... -o OUT.cpp SCRIPT.rc
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "emit_cpp.h"
#include "parser.h"

int main(int argc, char** argv) {
    std::string symbol = "resource_table";
    std::string output;
    std::string input;
    std::vector<std::filesystem::path> search_dirs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-o" || arg == "-I" || arg == "--symbol") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "-o") output = value;
            if (arg == "-I") search_dirs.emplace_back(value);
            if (arg == "--symbol") symbol = value;
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            std::cerr << "vmr_rc: unexpected argument '" << arg << "'\n";
            return 2;
        }
    }
    if (input.empty() || output.empty()) {
        std::cerr << "usage: vmr_rc --symbol NAME [-I DIR]... -o OUT.cpp SCRIPT.rc\n";
        return 2;
    }
    std::string error;
    const auto script = rc::parse_script_file(input, search_dirs, &error);
    if (!script) {
        std::cerr << error << '\n';
        return 1;
    }
    const std::string source = rc::emit_cpp(*script, symbol, std::filesystem::path(input).filename().string());
    // Written beside, then renamed, so a failed run never leaves a half file for the build.
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << source;
        if (!out) {
            std::cerr << "vmr_rc: cannot write '" << temporary << "'\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << "vmr_rc: cannot replace '" << output << "'\n";
        return 1;
    }
    return 0;
}
