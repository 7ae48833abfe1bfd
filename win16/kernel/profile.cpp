// GetProfileInt, GetProfileString and WriteProfileString on WIN.INI in C:\WINDOWS\.
// Readers share one kept text, read again whenever the file changed, so that another
// program's writes are seen at the next call.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "kernel/profile_file.h"
#include "kernel/profile_read.h"
#include "kernel/profile_text.h"
#include "win16/kernel.h"

namespace win16::kernel {
namespace {

// A C string stops at a NUL byte, whatever the file held after it.
std::string_view up_to_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

int copy_bounded(std::string_view text, LPSTR buffer, int size) {
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
    // memmove: a caller may pass its buffer as the default text too.
    std::memmove(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

// Each key zero-terminated and one more zero at the end. When they do not all fit, the
// last one that starts is cut and still followed by two zeros, and the result is size - 2.
int copy_key_list(const std::vector<std::string_view>& keys, LPSTR buffer, int size) {
    buffer[0] = '\0';
    if (size < 2) return 0;
    buffer[1] = '\0';
    const std::size_t room = static_cast<std::size_t>(size);
    std::size_t pos = 0;
    for (std::string_view key : keys) {
        key = up_to_nul(key);
        if (pos + key.size() + 2 > room) {
            // After a key that ended one byte short of the end, nothing of the next fits.
            const std::size_t fits = pos + 2 <= room ? room - 2 - pos : 0;
            std::memcpy(buffer + pos, key.data(), fits);
            buffer[room - 2] = '\0';
            buffer[room - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + pos, key.data(), key.size());
        pos += key.size();
        buffer[pos++] = '\0';
    }
    buffer[pos] = '\0';
    return static_cast<int>(pos);
}

// Win16 read the value as a decimal number: an optional sign, then digits up to the
// first other character; no digits give 0. The number is kept to its low 16 bits, so
// 70000 reads as 4464 and -5 as 0xFFFB, which the caller takes as -5.
UINT parse_profile_int(std::string_view value) {
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    UINT number = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        number = static_cast<UINT>(number * 10u + static_cast<UINT>(c - '0'));
    }
    return negative ? static_cast<UINT>(0u - number) : number;
}

}  // namespace
}  // namespace win16::kernel

using namespace win16::kernel;

UINT GetProfileInt(LPCSTR section, LPCSTR key, int default_value) {
    if (section == nullptr || key == nullptr) return static_cast<UINT>(default_value);
    const std::shared_ptr<const std::string> text = profile_text();
    const std::optional<std::string_view> value = find_profile_value(*text, section, key);
    if (!value) return static_cast<UINT>(default_value);
    return parse_profile_int(up_to_nul(*value));
}

// With a NULL key, the section's key names are listed instead of a value.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_text, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const std::string_view fallback = default_text == nullptr ? "" : default_text;
    if (section == nullptr) return copy_bounded(fallback, buffer, size);
    const std::shared_ptr<const std::string> text = profile_text();
    if (key == nullptr) return copy_key_list(list_profile_keys(*text, section), buffer, size);
    const std::optional<std::string_view> value = find_profile_value(*text, section, key);
    return copy_bounded(value ? up_to_nul(*value) : fallback, buffer, size);
}

// A NULL text deletes the key, a NULL key the whole section.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text) {
    if (section == nullptr || !is_writable_section_name(section)) return FALSE;
    if (key != nullptr && !is_writable_key_name(key)) return FALSE;
    const bool ok = update_profile_file([&](std::string_view old_text) -> std::optional<std::string> {
        if (key == nullptr) return delete_profile_section(old_text, section);
        if (text == nullptr) return delete_profile_key(old_text, section, key);
        // A line break in the value would start a line of its own: the value ends there.
        std::string_view value = text;
        value = value.substr(0, value.find_first_of("\r\n"));
        return set_profile_value(old_text, section, key, value);
    });
    return ok ? TRUE : FALSE;
}
