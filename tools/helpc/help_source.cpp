/*
 * Turns help source text into a HelpFile in memory, or into one error message that names the file
 * and line. parse runs the lines through to_charset and handle, which passes directives to
 * directive and text to add_line; both work on the last topic read. Links are recorded by position
 * and resolved after the last line, so a link may point to a topic further down. The first problem
 * throws SourceError, which parse_help_source turns into nullopt, so a half-built file is not
 * returned.
 */
#include "help_source.h"

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace helpc {

namespace {

using win16::help::HelpFile;
using win16::help::Paragraph;
using win16::help::ParagraphKind;
using win16::help::Span;
using win16::help::SpanKind;
using win16::help::Topic;

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Locates a link span by indexes, not by a pointer, because the vectors that hold it may
// reallocate as they grow. The line is kept so that an unknown target is reported where the link
// stands.
struct PendingLink {
    std::size_t topic, paragraph, span;
    std::string target;
    int line;
};

class SourceParser {
public:
    explicit SourceParser(std::string name) : name_(std::move(name)) {}

    HelpFile parse(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++line_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            handle(to_charset(line));
        }
        end_paragraph();
        end_topic();
        if (file_.topics.empty()) fail(0, "no @topic in the file");
        resolve_links();
        check_sizes();
        return std::move(file_);
    }

private:
    [[noreturn]] void fail(int line, const std::string& why) const {
        throw SourceError(name_ + ":" + std::to_string(line) + ": error: " + why);
    }

    // UTF-8 up to U+00FF becomes one byte of the Windows character set.
    std::string to_charset(const std::string& line) const {
        // Lead bytes C2 and C3 cover U+0080 to U+00FF: C3 A9 gives (3 << 6) | 0x29 = 0xE9. A lead
        // byte without its continuation byte fails, as does any other byte from 0x80 up. Comment
        // lines pass through here too and obey the same limit.
        std::string out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            if (c < 0x80) {
                out += line[i];
            } else if ((c == 0xC2 || c == 0xC3) && i + 1 < line.size() &&
                       (static_cast<unsigned char>(line[i + 1]) & 0xC0) == 0x80) {
                out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(line[++i]) & 0x3F));
            } else {
                fail(line_, "character outside the Windows character set");
            }
        }
        return out;
    }

    static std::string trim(const std::string& s) {
        const std::size_t first = s.find_first_not_of(" \t");
        if (first == std::string::npos) return "";
        return s.substr(first, s.find_last_not_of(" \t") - first + 1);
    }

    void handle(const std::string& line) {
        // Returns before end_paragraph, so a comment does not split the paragraph around it. This
        // test and the one for '@' look at the untrimmed line: an indented '#' or '@' is ordinary
        // text.
        if (!line.empty() && line[0] == '#') return;
        const std::string text = trim(line);
        if (text.empty()) {
            end_paragraph();
        } else if (line[0] == '@') {
            end_paragraph();
            directive(text);
        } else {
            if (file_.topics.empty() || topic_done_) fail(line_, "text before the first @topic");
            // text is trimmed, so a line with nothing but a dash has size 1 and is ordinary text,
            // as is "-5 degrees". A bullet closes the open paragraph first, which makes add_line
            // start a new one.
            const bool bullet = text.size() >= 2 && text[0] == '-' && text[1] == ' ';
            if (bullet) end_paragraph();
            add_line(bullet ? trim(text.substr(2)) : text, bullet);
        }
    }

    void directive(const std::string& text) {
        const std::size_t space = text.find_first_of(" \t");
        const std::string word = text.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : trim(text.substr(space));
        if (word == "@topic") {
            end_topic();
            const std::size_t gap = rest.find_first_of(" \t");
            Topic topic;
            topic.id = rest.substr(0, gap);
            topic.title = gap == std::string::npos ? "" : trim(rest.substr(gap));
            if (topic.id.empty()) fail(line_, "@topic wants an id and a title");
            for (const char c : topic.id) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') {
                    fail(line_, "topic id '" + topic.id + "' may hold only letters, digits, '_' and '-'");
                }
            }
            if (topic.title.empty()) fail(line_, "topic '" + topic.id + "' has no title");
            if (topic_lines_.count(topic.id) != 0) {
                fail(line_, "topic '" + topic.id + "' defined twice (first at line " +
                                std::to_string(topic_lines_[topic.id]) + ")");
            }
            // Recorded before the move below, after which topic.id can no longer be relied on.
            topic_lines_[topic.id] = line_;
            file_.topics.push_back(std::move(topic));
            topic_done_ = false;
        } else if (word == "@keywords") {
            if (file_.topics.empty()) fail(line_, "@keywords before the first @topic");
            std::istringstream list(rest);
            std::string keyword;
            bool any = false;
            // With an empty rest the loop body never runs and `any` stays false. "a,,b" fails on
            // its second item, while a comma at the very end adds no item, as getline finds
            // nothing after it.
            while (std::getline(list, keyword, ',')) {
                keyword = trim(keyword);
                if (keyword.empty()) fail(line_, "empty keyword");
                auto& keywords = file_.topics.back().keywords;
                for (const auto& k : keywords) {
                    if (k == keyword) fail(line_, "keyword '" + keyword + "' given twice for this topic");
                }
                keywords.push_back(keyword);
                any = true;
            }
            if (!any) fail(line_, "@keywords without a keyword");
        } else {
            fail(line_, "unknown directive '" + word + "'");
        }
    }

    // Needs a current topic, which handle has checked. The first line fixes the paragraph's kind.
    // The joining blank is added before parse_spans, so it also separates a link that ends one
    // line from a link that begins the next.
    void add_line(const std::string& text, bool bullet) {
        Topic& topic = file_.topics.back();
        if (!in_paragraph_) {
            topic.paragraphs.push_back(Paragraph{bullet ? ParagraphKind::Bullet : ParagraphKind::Text, {}});
            in_paragraph_ = true;
        } else {
            append_text(" ");
        }
        parse_spans(text);
    }

    void append_text(const std::string& text) {
        auto& spans = file_.topics.back().paragraphs.back().spans;
        if (spans.empty() || spans.back().kind != SpanKind::Text) spans.push_back(Span{SpanKind::Text, "", 0});
        spans.back().text += text;
    }

    // Splits one line into text and [text](target) links.
    void parse_spans(const std::string& line) {
        // In "See [Help](main)." the '[' is at 4, close is 9 and end is 15: "See " goes out as
        // text, then a link "Help" to "main", and i jumps to the ')' so that "." starts the next
        // text.
        std::string text;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\\' && i + 1 < line.size() && std::string("[]()\\").find(line[i + 1]) != std::string::npos) {
                text += line[++i];
            } else if (c == '[') {
                const std::size_t close = line.find("](", i);
                const std::size_t end = close == std::string::npos ? close : line.find(')', close);
                if (end == std::string::npos) fail(line_, "'[' without a matching '](topic)'");
                const std::string link_text = line.substr(i + 1, close - i - 1);
                const std::string target = trim(line.substr(close + 2, end - close - 2));
                if (link_text.empty() || target.empty()) fail(line_, "a link needs a text and a topic id");
                // Pending text goes out first, which keeps the spans in source order and makes the
                // link's index, taken below, final.
                if (!text.empty()) append_text(text);
                text.clear();
                auto& paragraph = file_.topics.back().paragraphs.back();
                paragraph.spans.push_back(Span{SpanKind::Link, link_text, 0});
                links_.push_back({file_.topics.size() - 1, file_.topics.back().paragraphs.size() - 1,
                                  paragraph.spans.size() - 1, target, line_});
                i = end;
            } else if (c == ']') {
                fail(line_, "']' without '['; write \\] for the character");
            } else {
                text += c;
            }
        }
        if (!text.empty()) append_text(text);
    }

    void end_paragraph() { in_paragraph_ = false; }

    // Checks a topic once, when the next one begins or the text ends; topic_done_ starts true, so
    // the first @topic has nothing to check. The error gives the topic's own line, not the line
    // being read.
    void end_topic() {
        if (!file_.topics.empty() && !topic_done_ && file_.topics.back().paragraphs.empty()) {
            fail(topic_lines_[file_.topics.back().id], "topic '" + file_.topics.back().id + "' has no text");
        }
        topic_done_ = true;
    }

    void resolve_links() {
        for (const PendingLink& link : links_) {
            std::size_t target = file_.topics.size();
            for (std::size_t i = 0; i < file_.topics.size(); ++i) {
                if (file_.topics[i].id == link.target) target = i;
            }
            if (target == file_.topics.size()) fail(link.line, "link to unknown topic '" + link.target + "'");
            // Above 0xFFFF topics the cast could lose bits, but check_sizes runs next and rejects
            // such a file before parse returns it.
            file_.topics[link.topic].paragraphs[link.paragraph].spans[link.span].target = static_cast<std::uint16_t>(
                target);
        }
    }

    // The file stores counts and lengths in 16 bits.
    void check_sizes() const {
        if (file_.topics.size() > 0xFFFF) fail(line_, "too many topics");
        for (const Topic& t : file_.topics) {
            for (const Paragraph& p : t.paragraphs) {
                if (p.spans.size() > 0xFFFF)
                    fail(topic_lines_.at(t.id), "a paragraph of topic '" + t.id + "' is too long");
                for (const Span& s : p.spans) {
                    if (s.text.size() > 0xFFFF)
                        fail(topic_lines_.at(t.id), "a paragraph of topic '" + t.id + "' is too long");
                }
            }
        }
    }

    std::string name_;
    int line_ = 0;
    HelpFile file_;
    bool in_paragraph_ = false;
    bool topic_done_ = true;
    std::map<std::string, int> topic_lines_;
    std::vector<PendingLink> links_;
};

}  // namespace

// Writes *error only on failure; on success the string keeps what it held.
std::optional<HelpFile> parse_help_source(const std::string& name, const std::string& text, std::string* error) {
    try {
        return SourceParser(name).parse(text);
    } catch (const SourceError& e) {
        *error = e.what();
        return std::nullopt;
    }
}

std::vector<std::string> missing_keywords(const HelpFile& file, const std::vector<std::string>& wanted) {
    std::vector<std::string> missing;
    for (const std::string& keyword : wanted) {
        if (file.topics_for_keyword(keyword).empty()) missing.push_back(keyword);
    }
    return missing;
}

}  // namespace helpc
