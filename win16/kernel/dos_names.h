// DOS file names: which host names the program can see, and DOS wildcard matching.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win16::kernel {

// Upper case of plain ASCII letters only; every other byte is left as it is.
char dos_upper(char c);
std::string dos_upper(std::string_view text);
bool equal_ignoring_case(std::string_view a, std::string_view b);

// True for a name of the 8.3 form made of characters DOS allows in names: a base of
// 1 to 8 characters, then at most one dot and an extension of 1 to 3 characters.
// Comparison is without regard to case; wildcards are not names.
bool is_dos_name(std::string_view name);

// The DOS name under which a host file is seen, in upper case, or nullopt when the host
// name is not a plain ASCII 8.3 name (such files are invisible to the program).
std::optional<std::string> dos_name_of_host(std::string_view host_name);

// DOS wildcard matching as FindFirst did it: each field (base, extension) is padded with
// blanks, a '*' fills the rest of its field with '?', and a '?' matches any character or
// the blank padding, so "AB?" matches "AB" but "A?C" does not match "AC".
bool dos_wildcard_match(std::string_view pattern, std::string_view name);
bool has_wildcards(std::string_view text);

}  // namespace win16::kernel
