// The layers hold: every #include of the sources keeps to the table in include_rules.cpp, and
// docs/ARCHITECTURE.md shows that same table.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "include_rules.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using include_check::check_tree;
using include_check::describe;
using include_check::Violation;

// Each broken rule is added as a non-fatal failure, so one run lists every offending include and
// not just the first. The test passes when the list is empty.
TEST(IncludeCheck, EveryIncludeOfTheSourcesKeepsToItsLayer) {
    for (const Violation& v : check_tree(VMR_SOURCE_DIR)) {
        ADD_FAILURE() << describe(v);
    }
}

// Folders that already exist are left as they are, and a file that exists is replaced whole. The
// stream is a temporary that closes at the end of its statement, so the text is on disk before
// check_tree reads it.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A small tree with one header of each kind that the cases reach for.
class RuleCases : public ::testing::Test {
protected:
    // Runs before each TEST_F, on that test's own tree. The headers have to exist because the
    // checker looks includes up on disk, and they hold no include themselves, so any violation
    // found comes from the file that with() adds.
    void SetUp() override {
        for (const char* header :
             {"win16/include/windows.h", "win16/include/win16/user.h", "win16/include/win16/runtime.h",
              "win16/include/win16/inspect.h", "win16/include/win16/presentation.h", "win16/include/win16/kernel.h",
              "win16/gdi/surface.h", "win16/kernel/dos_paths.h", "win16/session/membership.h",
              "win16/help_format/help_file.h", "win16/user/dialogs/dialog_state.h", "win16/include/win16/made_up.h",
              "dlls/sorndec/sorndec.h", "app/shell/app_state.h", "app/blanking/catalogue_rules.h",
              "tests/dlls/sorndec/test_photos.h"}) {
            write(tree_ / header, "#pragma once\n");
        }
    }
    // The violations of a tree that holds the given file as well, with `include` on its line 3.
    std::vector<Violation> with(const std::string& file, const std::string& include) {
        // Some cases use one of SetUp's headers as the including file, such as
        // win16/include/win16/inspect.h. Such a header gets its plain text back afterwards, since
        // later cases include it and its removal would make them fail for the wrong reason.
        const bool was_there = fs::exists(tree_ / file);
        write(tree_ / file, "// a file\n\n" + include + "\n");
        std::vector<Violation> found = check_tree(tree_.path());
        if (was_there) {
            write(tree_ / file, "#pragma once\n");
        } else {
            // Folders made for the file stay behind. They do no harm, as check_tree collects
            // regular files only.
            fs::remove(tree_ / file);
        }
        return found;
    }

    vmr_test::TempDir tree_{"vmr-include-check"};
};

TEST_F(RuleCases, AHostThatIncludesAGdiHeaderIsNamedWithFileAndLine) {
    const auto found = with("win16/host/sdl/native_windows.cpp", "#include \"gdi/surface.h\"");
    // Fatal on purpose: the lines below read found[0].
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, "win16/host/sdl/native_windows.cpp");
    EXPECT_EQ(found[0].line, 3);
    const std::string expected = "win16/host/sdl/native_windows.cpp:3: \"gdi/surface.h\" is a header of the gdi layer";
    // Only the start of the message is compared, so the advice that follows it can be reworded
    // without touching this test.
    EXPECT_EQ(describe(found[0]).rfind(expected, 0), 0u) << describe(found[0]);
}

TEST_F(RuleCases, EachRuleAllowsAndRefusesWhatItShould) {
    struct Case {
        const char* file;
        const char* include;
        bool allowed;
    };
    // Each row is tried alone, because with() takes its file out again. For example, paint.cpp may
    // include "session/membership.h" since the session row of shared_headers() names user, while
    // dialog_report.cpp may not, though headless uses session too.
    const Case cases[] = {
        // Layers: their own headers, and those of what they use through its public headers.
        {"win16/gdi/bitblt.cpp", "#include \"gdi/surface.h\"", true},
        {"win16/gdi/bitblt.cpp", "#include \"win16/kernel.h\"", true},
        {"win16/kernel/files.cpp", "#include \"win16/user.h\"", false},     // the wrong way
        {"win16/kernel/files.cpp", "#include \"win16/made_up.h\"", false},  // not in the table
        {"win16/user/paint.cpp", "#include \"gdi/surface.h\"", false},      // GDI's own header
        {"win16/user/paint.cpp", "#include \"kernel/dos_paths.h\"", false},
        {"win16/user/paint.cpp", "#include \"session/membership.h\"", true},  // session's contract
        {"win16/user/paint.cpp", "#include \"help_format/help_file.h\"", true},
        {"win16/host/headless/dialog_report.cpp", "#include \"user/dialogs/dialog_state.h\"", false},
        {"win16/host/headless/dialog_report.cpp", "#include \"session/membership.h\"", false},
        {"win16/host/headless/dialog_report.cpp", "#include \"win16/inspect.h\"", true},
        {"win16/host/sdl/sdl_host.cpp", "#include \"sdl/surface.h\"", false},  // no second spelling
        {"win16/include/win16/inspect.h", "#include \"gdi/surface.h\"", false},
        {"win16/include/win16/presentation.h", "#include \"win16/user.h\"", false},
        // The program and the modules.
        {"app/shell/winmain.cpp", "#include <windows.h>", true},
        {"app/shell/winmain.cpp", "#include \"shell/app_state.h\"", true},
        {"app/shell/winmain.cpp", "#include \"win16/runtime.h\"", false},
        {"dlls/sorndec/host_services.cpp", "#include \"win16/runtime.h\"", true},
        {"dlls/sorndec/host_services.cpp", "#include \"win16/inspect.h\"", false},
        {"dlls/sorndec/host_services.cpp", "#include \"shell/app_state.h\"", false},
        // Tools and benchmarks: public headers, the modules' headers, base and help_format.
        {"tools/helpc/help_source.h", "#include \"help_format/help_file.h\"", true},
        {"tools/helpc/help_source.h", "#include \"user/dialogs/dialog_state.h\"", false},
        {"bench/decode_bench.cpp", "#include \"sorndec.h\"", true},
        {"bench/decode_bench.cpp", "#include \"win16/inspect.h\"", true},
        {"bench/decode_bench.cpp", "#include \"gdi/surface.h\"", false},
        {"bench/decode_bench.cpp", "#include \"test_photos.h\"", true},  // the tests' photo maker
        {"tools/imj/list_command.cpp", "#include \"blanking/catalogue_rules.h\"", true},
        {"tools/imj/list_command.cpp", "#include \"shell/app_state.h\"", false},
        // System headers everywhere.
        {"win16/kernel/files.cpp", "#include <sys/stat.h>", true},
    };
    for (const Case& c : cases) {
        const auto found = with(c.file, c.include);
        // On a mismatch the row is printed, with the first reason when an include that should pass
        // was refused. found[0] is read only when there is one.
        EXPECT_EQ(found.empty(), c.allowed)
            << c.file << ": " << c.include << (found.empty() ? std::string() : "\n  " + describe(found[0]));
    }
}

// The rows of docs/ARCHITECTURE.md's tables whose first cell is in backquotes, as cells.
std::vector<std::vector<std::string>> doc_rows(const std::string& heading) {
    // If the document cannot be opened there are no rows, and the comparisons in the two tests
    // below then fail against the filled tables.
    std::ifstream in(fs::path(VMR_SOURCE_DIR) / "docs/ARCHITECTURE.md");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // Any second or third level heading opens or closes the section, so a subsection with
        // another title ends it. Deeper headings change nothing.
        if (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0) inside = line.find(heading) != std::string::npos;
        // The backquote keeps out a table's title row and the dashes under it.
        if (!inside || line.rfind("| `", 0) != 0) continue;
        std::vector<std::string> cells;
        // Dropping the first bar makes the first cell row[0]. A bar that ends the line adds no
        // empty cell, because getline finds nothing after it: "| `gdi` | `win16/gdi/` |" gives
        // "gdi" and "win16/gdi/".
        std::stringstream s(line.substr(1));
        for (std::string cell; std::getline(s, cell, '|');) {
            cell = std::regex_replace(cell, std::regex(R"(^\s+|\s+$|`)"), "");
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// Splits a cell at its commas: "kernel, base" gives {base, kernel}, and "-" or an empty cell gives
// an empty set. As a set, the order in the document does not matter.
std::set<std::string> names(const std::string& list) {
    std::set<std::string> out;
    std::stringstream s(list);
    for (std::string name; std::getline(s, name, ',');) {
        name = std::regex_replace(name, std::regex(R"(^\s+|\s+$)"), "");
        if (!name.empty() && name != "-") out.insert(name);
    }
    return out;
}

TEST(IncludeCheck, TheArchitectureDocumentShowsTheSameLayers) {
    std::map<std::string, std::pair<std::string, std::set<std::string>>> documented;
    for (const auto& row : doc_rows("Allowed edges")) {
        // Guards row[3] below. The third cell, the target, is required but not compared.
        ASSERT_GE(row.size(), 4u) << "a layer row needs: layer, folder, target, may use";
        documented[row[0]] = {row[1], names(row[3])};
    }
    std::map<std::string, std::pair<std::string, std::set<std::string>>> tested;
    // The table's folders lack the prefix and the final slash that the document shows: "host/sdl"
    // becomes "win16/host/sdl/".
    for (const auto& layer : include_check::layers()) tested[layer.name] = {"win16/" + layer.folder + "/", layer.uses};
    // Whole maps are compared, so a layer that only one side has fails the test just as a
    // differing row does.
    EXPECT_EQ(documented, tested);
}

// The document needs one row for each public header, with the owner in the second cell spelled as
// in public_header_owners(), "*" included.
TEST(IncludeCheck, TheArchitectureDocumentShowsTheSameHeaderOwners) {
    std::map<std::string, std::string> documented;
    for (const auto& row : doc_rows("Public headers")) {
        ASSERT_GE(row.size(), 2u);
        documented[row[0]] = row[1];
    }
    EXPECT_EQ(documented, include_check::public_header_owners());
}

}  // namespace
