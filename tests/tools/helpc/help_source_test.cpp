// The help source parser: topics, keywords, paragraphs and links, and the errors that stop
// the build with the file and line.
#include <gtest/gtest.h>

#include "help_source.h"

namespace {

using win16::help::ParagraphKind;
using win16::help::SpanKind;

// One source text carries both topics, and the checks follow the parsed result from topic to
// paragraph to span. The text is passed in directly; "t.hps" is the name the parser is given for
// it.
TEST(HelpSource, TopicsParagraphsAndLinks) {
    std::string error;
    const auto file = helpc::parse_help_source("t.hps", R"(# comment
@topic contents Table of Contents
@keywords Index, Contents
First paragraph
joined here, with a [link](other) inside.

- A bullet that
  goes on.
- Second bullet \[not a link\].
@topic other Other Topic
@keywords Controls
Back to [the contents](contents).
)",
                                               &error);
    // The optional is dereferenced from here on, so a failed parse has to end the test here,
    // showing the parser's own message.
    ASSERT_TRUE(file.has_value()) << error;
    ASSERT_EQ(file->topics.size(), 2u);
    const auto& contents = file->topics[0];
    EXPECT_EQ(contents.id, "contents");
    EXPECT_EQ(contents.title, "Table of Contents");
    EXPECT_EQ(contents.keywords, (std::vector<std::string>{"Index", "Contents"}));
    ASSERT_EQ(contents.paragraphs.size(), 3u);

    const auto& first = contents.paragraphs[0];
    EXPECT_EQ(first.kind, ParagraphKind::Text);
    // A link splits its paragraph into spans: the text before it, the link itself and the text
    // after it. The line break in the source becomes a single space, and the spaces next to the
    // link stay with the plain text.
    ASSERT_EQ(first.spans.size(), 3u);
    EXPECT_EQ(first.spans[0].text, "First paragraph joined here, with a ");
    EXPECT_EQ(first.spans[1].kind, SpanKind::Link);
    EXPECT_EQ(first.spans[1].text, "link");
    // A target is an index into file->topics, not an id. "other" is the second topic, hence 1, and
    // it is defined only after the link that names it.
    EXPECT_EQ(first.spans[1].target, 1);
    EXPECT_EQ(first.spans[2].text, " inside.");

    EXPECT_EQ(contents.paragraphs[1].kind, ParagraphKind::Bullet);
    // The indented second line continues the bullet, its indentation reduced to one space; the
    // next "- " starts a paragraph of its own.
    EXPECT_EQ(contents.paragraphs[1].spans.at(0).text, "A bullet that goes on.");
    // Escaped brackets lose their backslashes and open no link.
    EXPECT_EQ(contents.paragraphs[2].spans.at(0).text, "Second bullet [not a link].");

    // Span 0 is "Back to ", so the link is span 1; it points backwards, to topic 0.
    EXPECT_EQ(file->topics[1].paragraphs.at(0).spans.at(1).target, 0);
    // Keywords match whatever their case: the source says "Controls" and "Index", the lookups
    // "controls" and "INDEX".
    EXPECT_EQ(file->topics_for_keyword("controls"), (std::vector<std::size_t>{1}));
    EXPECT_TRUE(helpc::missing_keywords(*file, {"Controls", "INDEX"}).empty());
    EXPECT_EQ(helpc::missing_keywords(*file, {"Controls", "Procedures"}), (std::vector<std::string>{"Procedures"}));
}

TEST(HelpSource, ErrorsNameTheLine) {
    const struct {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"broken link", "@topic a A\ntext\n\nsee [b](nowhere)\n", "t.hps:4: error: link to unknown topic 'nowhere'"},
        {"repeated topic", "@topic a A\nx\n@topic a Again\ny\n",
         "t.hps:3: error: topic 'a' defined twice (first at line 1)"},
        {"topic without text", "@topic a A\n@keywords K\n@topic b B\ny\n", "t.hps:1: error: topic 'a' has no text"},
        {"topic without title", "@topic a\nx\n", "t.hps:1: error: topic 'a' has no title"},
        {"text before a topic", "\nloose text\n@topic a A\nx\n", "t.hps:2: error: text before the first @topic"},
        {"empty keyword", "@topic a A\n@keywords One, , Two\nx\n", "t.hps:2: error: empty keyword"},
        {"repeated keyword", "@topic a A\n@keywords One, one, One\nx\n", "t.hps:2: error: keyword 'One' given twice"},
        {"unclosed link", "@topic a A\nx [broken(a\n", "t.hps:2: error: '[' without a matching '](topic)'"},
        {"stray bracket", "@topic a A\nx ] y\n", "t.hps:2: error: ']' without '['"},
        {"unknown directive", "@topic a A\n@title x\n", "t.hps:2: error: unknown directive '@title'"},
        {"bad id", "@topic a.b A\nx\n", "t.hps:1: error: topic id 'a.b' may hold only"},
        {"no topics", "# nothing\n", "t.hps:0: error: no @topic in the file"},
        {"outside the character set", "@topic a A\n\xE2\x82\xAC\n",
         "t.hps:2: error: character outside the Windows character set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(helpc::parse_help_source("t.hps", c.text, &error).has_value());
        // A substring is enough, so an entry may give only the start of a message, as the bad id
        // does.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
