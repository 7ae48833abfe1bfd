// docs/SESSION_SCRIPTS.md shows a script, the command that plays it and the `state` line it
// prints: played here as the document says, the program prints that very line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vmr_process.h"

namespace {

namespace fs = std::filesystem;

// The fenced blocks of a document after `heading`, in order: {language, text}.
std::vector<std::pair<std::string, std::string>> blocks_after(const std::string& document, const std::string& heading) {
    std::vector<std::pair<std::string, std::string>> blocks;
    std::istringstream lines(document);
    bool in_section = false;
    std::optional<std::pair<std::string, std::string>> open;
    for (std::string line; std::getline(lines, line);) {
        if (!open && line.starts_with("## ")) in_section = line == heading;
        if (!in_section) continue;
        if (line.starts_with("```")) {
            if (open) {
                blocks.push_back(*open);
                open.reset();
            } else {
                open = std::pair{line.substr(3), std::string()};
            }
        } else if (open) {
            open->second += line + "\n";
        }
    }
    return blocks;
}

std::string block_of(const std::vector<std::pair<std::string, std::string>>& blocks, const std::string& language) {
    for (const auto& [lang, text] : blocks) {
        if (lang == language) return text;
    }
    return {};
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

TEST(SessionScriptsDocument, TheStateExampleIsWhatItsScriptPrints) {
    std::ifstream in(SESSION_SCRIPTS_DOC);
    ASSERT_TRUE(in) << SESSION_SCRIPTS_DOC;
    std::ostringstream document;
    document << in.rdbuf();
    const auto blocks = blocks_after(document.str(), "## `state`");
    const std::string script = block_of(blocks, "text");
    const std::vector<std::string> command = words(block_of(blocks, "sh"));
    const nlohmann::json expected = nlohmann::json::parse(block_of(blocks, "json"), nullptr, false);
    ASSERT_FALSE(script.empty()) << "no script in the section";
    ASSERT_FALSE(command.empty()) << "no command in the section";
    ASSERT_EQ(command[0], "vmr");
    ASSERT_TRUE(expected.is_object()) << "the example is not JSON";

    // In a folder of its own holding two new, empty folders, as the document says; the script
    // under the name the command gives it.
    vmr_test::TempDir folder{"vmr-doc"};
    fs::create_directories(folder.path() / "photos");
    fs::create_directories(folder.path() / "windows");
    std::vector<std::string> arguments(command.begin() + 1, command.end());
    for (const std::string& argument : arguments) {
        if (argument.starts_with("--script=")) std::ofstream(folder.path() / argument.substr(9)) << script;
    }
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    shell_test::VmrProcess process(arguments, folder.path() / "errors.txt");
    const std::vector<std::string> lines = process.read_rest();
    const int exit_code = process.wait_exit();
    fs::current_path(before);

    ASSERT_EQ(exit_code, 0);
    ASSERT_EQ(lines.size(), 1u) << "one line wanted";
    const nlohmann::json printed = shell_test::parse_state(lines[0]);
    ASSERT_TRUE(printed.is_object()) << lines[0];
    EXPECT_EQ(printed, expected) << "the program prints:\n" << printed.dump(1);
}

}  // namespace
