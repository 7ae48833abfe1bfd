/*
 * Decides which host names can stand as DOS 8.3 names and matches them against wildcard patterns.
 * Names and patterns split at the first dot into a base and an extension. The name check tests
 * each part for length and characters; a match lays both texts out in the same 11 blank-padded
 * positions and compares them one by one. Letters are folded by the ASCII rule alone, so results
 * do not depend on the locale.
 */
#include "kernel/dos_names.h"

#include <array>
#include <cstring>

namespace win16::kernel {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

// The punctuation DOS accepts in a file name besides letters and digits.
bool is_dos_name_char(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also finds the terminating zero of its string, so a zero byte has to be ruled out
    // first.
    return c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

bool is_field(std::string_view field, std::size_t min_length, std::size_t max_length) {
    if (field.size() < min_length || field.size() > max_length) return false;
    for (char c : field) {
        if (!is_dos_name_char(c)) return false;
    }
    return true;
}

// The 11 blank-padded characters of a directory entry (or of a pattern, with '?' for
// each position a '*' covers).
using Fcb = std::array<char, kBaseLength + kExtensionLength>;

void fill_field(std::string_view text, char* field, std::size_t width) {
    std::size_t i = 0;
    for (char c : text) {
        if (i == width) break;
        if (c == '*') {
            for (; i < width; ++i) field[i] = '?';
            break;
        }
        field[i++] = dos_upper(c);
    }
}

std::optional<Fcb> fcb_of(std::string_view text) {
    Fcb fcb;
    fcb.fill(' ');
    // Without a dot the extension stays blank, so "*" matches "README" but not "README.TXT"; "*.*"
    // matches both.
    const std::size_t dot = text.find('.');
    const std::string_view base = text.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    if (extension.find('.') != std::string_view::npos) return std::nullopt;
    fill_field(base, fcb.data(), kBaseLength);
    fill_field(extension, fcb.data() + kBaseLength, kExtensionLength);
    return fcb;
}

}  // namespace

char dos_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string dos_upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = dos_upper(c);
    return result;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (dos_upper(a[i]) != dos_upper(b[i])) return false;
    }
    return true;
}

bool is_dos_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return is_field(name, 1, kBaseLength);
    // A second dot lands in the extension and fails there, since a dot is no name character;
    // "NAME." fails for its empty extension.
    return is_field(name.substr(0, dot), 1, kBaseLength) && is_field(name.substr(dot + 1), 1, kExtensionLength);
}

std::optional<std::string> dos_name_of_host(std::string_view host_name) {
    if (!is_dos_name(host_name)) return std::nullopt;
    return dos_upper(host_name);
}

bool has_wildcards(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
    if (pattern.empty() || !is_dos_name(name)) return false;
    const std::optional<Fcb> want = fcb_of(pattern);
    const std::optional<Fcb> have = fcb_of(name);
    if (!want || !have) return false;
    for (std::size_t i = 0; i < want->size(); ++i) {
        if ((*want)[i] != '?' && (*want)[i] != (*have)[i]) return false;
    }
    return true;
}

}  // namespace win16::kernel
