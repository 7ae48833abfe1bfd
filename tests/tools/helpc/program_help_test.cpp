// The help files built for the program load, and the Help menu's keywords lead somewhere.
#include <gtest/gtest.h>

#include "help_format/help_file.h"

namespace {

// Spans are joined with nothing between them, so a phrase that runs into a link is still found
// whole; the newline after each paragraph keeps a phrase from matching across two of them.
std::string all_text(const win16::help::Topic& topic) {
    std::string text;
    for (const auto& p : topic.paragraphs) {
        for (const auto& s : p.spans) text += s.text;
        text += '\n';
    }
    return text;
}

// Loads the built vmr.hlp from VMR_BIN_DIR, looks up two keywords and searches the text of the
// topics they lead to. The file must therefore be built before the test runs.
TEST(ProgramHelp, KeywordsOfTheHelpMenuFindTheirTopics) {
    std::string error;
    const auto file = win16::help::load_help_file(std::string(VMR_BIN_DIR) + "/vmr.hlp", &error);
    ASSERT_TRUE(file.has_value()) << error;
    ASSERT_NE(file->contents(), nullptr);
    EXPECT_EQ(file->contents()->title, "Vistamere Help");

    const auto controls = file->topics_for_keyword("Controls");
    // Exactly one topic may carry the keyword; the assertion also guards the controls[0] below.
    ASSERT_EQ(controls.size(), 1u);
    const std::string controls_text = all_text(file->topics[controls[0]]);
    // The topic describes the real controls of the settings window and the password dialog.
    for (const char* label : {"Autoload", "Screen Saver On", "Cycle photos FX", "Cycle photos", "Select photos",
                              "Color", "Grayscale", "Blanker delay in minutes", "Cycle delay in seconds", "Blank Now",
                              "Password...", "Wallpaper", "Ok", "Help menu"}) {
        // The search is case-sensitive and exact, so renaming a control means changing both the
        // help source and this list.
        EXPECT_NE(controls_text.find(label), std::string::npos) << label;
    }

    // Written in lower case here, while "Controls" above has a capital: the lookup ignores case.
    const auto procedures = file->topics_for_keyword("procedures");
    ASSERT_EQ(procedures.size(), 1u);
    const std::string procedures_text = all_text(file->topics[procedures[0]]);
    for (const char* subject : {"top-right corner", "bottom-right corner", "F1", "password", "Autoload", "Wallpaper"}) {
        EXPECT_NE(procedures_text.find(subject), std::string::npos) << subject;
    }
}

TEST(ProgramHelp, UsingHelpFileLoads) {
    std::string error;
    const auto file = win16::help::load_help_file(std::string(VMR_BIN_DIR) + "/winhelp.hlp", &error);
    ASSERT_TRUE(file.has_value()) << error;
    // contents() gives the topic that opens first, and its title tells this file from the
    // program's own help.
    EXPECT_EQ(file->contents()->title, "Using Help");
    EXPECT_GE(file->topics.size(), 2u);
}

}  // namespace
