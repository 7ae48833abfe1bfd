// vmr_helpc: compiles a help source (.hps) into a help file (.hlp) for the help viewer.
//   vmr_helpc [--require-keyword WORD]... -o OUT.hlp SOURCE.hps
// The build fails on a broken link, a repeated id or keyword, or a required keyword that
// no topic carries.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "help_source.h"

int main(int argc, char** argv) {
    std::string input;
    std::string output;
    std::vector<std::string> required;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-o" || arg == "--require-keyword") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "-o") {
                output = value;
            } else {
                required.push_back(value);
            }
        } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
            input = arg;
        } else {
            std::cerr << "vmr_helpc: unexpected argument '" << arg << "'\n";
            return 2;
        }
    }
    if (input.empty() || output.empty()) {
        std::cerr << "usage: vmr_helpc [--require-keyword WORD]... -o OUT.hlp SOURCE.hps\n";
        return 2;
    }
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "vmr_helpc: cannot open '" << input << "'\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    std::string error;
    const auto file = helpc::parse_help_source(input, text.str(), &error);
    if (!file) {
        std::cerr << error << '\n';
        return 1;
    }
    const auto missing = helpc::missing_keywords(*file, required);
    for (const std::string& keyword : missing)
        std::cerr << input << ": error: no topic has the keyword '" << keyword << "'\n";
    if (!missing.empty()) return 1;

    const auto bytes = win16::help::encode_help_file(*file);
    // What the viewer will load must load: read the encoding back before it is written.
    if (!win16::help::decode_help_file(bytes, &error)) {
        std::cerr << "vmr_helpc: encoded file does not load back: " << error << '\n';
        return 1;
    }
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "vmr_helpc: cannot write '" << temporary << "'\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << "vmr_helpc: cannot replace '" << output << "'\n";
        return 1;
    }
    return 0;
}
