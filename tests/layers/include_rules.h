// Which code may include which header: the layers of win16/ and who may use them, the owner
// of each public header, and the rules for the program, the modules, the tools and the
// benchmarks. docs/ARCHITECTURE.md shows the same table; a test holds the two together.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace include_check {

// Layers by name, each with the folder under win16/ that holds it and the layers it may use.
struct Layer {
    std::string name;
    std::string folder;
    std::set<std::string> uses;
};
const std::vector<Layer>& layers();

// Layers whose own headers are their contract with the layers that link them (their include
// root is handed on), and the layers they are handed to ("*": every layer that uses them).
const std::map<std::string, std::set<std::string>>& shared_headers();

// The layer that owns each public header of win16/include ("win16/gdi.h" -> gdi).
const std::map<std::string, std::string>& public_header_owners();

// The public headers the program (app/) and a module (dlls/NAME/) may include; their own
// files come on top.
const std::set<std::string>& program_headers();
const std::set<std::string>& module_headers();

// The program's files that it hands to the tools as a library of their own (imj lists a
// folder by the catalogue's rules).
const std::set<std::string>& program_files_for_tools();

// One include that breaks a rule: "win16/host/sdl/x.cpp:12: ..." .
struct Violation {
    std::string file;  // relative to the source tree
    int line = 0;
    std::string text;
};
std::string describe(const Violation& v);

// Every #include of win16/, app/, dlls/, tools/ and bench/ under `root`, checked.
std::vector<Violation> check_tree(const std::filesystem::path& root);

}  // namespace include_check
