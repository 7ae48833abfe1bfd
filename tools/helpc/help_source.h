// The help source format (.hps) and its parser. Plain text, line by line:
//
//   # a comment                 a line whose first character is '#'
//   @topic <id> <title>         begins a topic; the id is letters, digits, '_' and '-'; the
//                               first topic of a file is its contents topic
//   @keywords <kw>[, <kw>...]   keywords of the current topic (HELP_KEY finds them)
//   text lines                  a paragraph: lines join with one blank; an empty line ends it
//   - text                      a bulleted paragraph; its further lines follow without a dash
//   [link text](topic_id)       a link to another topic, inside one line of any paragraph;
//                               \[ \] \( \) \\ stand for the character itself
//
// Text is UTF-8 limited to the Windows character set (up to U+00FF). The parser checks that
// every link has its topic, that ids and keywords are not repeated, and that every topic has
// a title and text; an error names the file and line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "help_format/help_file.h"

namespace helpc {

std::optional<win16::help::HelpFile> parse_help_source(const std::string& name, const std::string& text,
                                                       std::string* error);

// The keywords of `wanted` that no topic carries.
std::vector<std::string> missing_keywords(const win16::help::HelpFile& file, const std::vector<std::string>& wanted);

}  // namespace helpc
