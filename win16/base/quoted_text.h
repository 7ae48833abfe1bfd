// Outside text (a script's token, a file name) as a message may show it: in quotes, cut to
// a readable length, with control bytes written as \xNN so that no terminal acts on them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win16 {

// 'text' with bytes below 0x20 and 0x7F escaped; more than `max_chars` characters (UTF-8
// sequences count as one) end in "'... (N characters in all)".
std::string quote(std::string_view text, std::size_t max_chars = 80);
// The same escapes, whole and without quotes: a file name at the head of a message.
std::string escaped(std::string_view text);

}  // namespace win16
