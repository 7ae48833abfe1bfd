// lstr* string operations: the Win16 forms, which refuse null pointers, and bounded forms
// that never write past the buffer they are given.

#include <cstring>

#include "win16/kernel.h"

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
    if (!dest || !src) return nullptr;
    // memmove: a caller copying within one buffer must not get garbage.
    std::memmove(dest, src, std::strlen(src) + 1);
    return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
    if (!dest || !src) return nullptr;
    std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
    return dest;
}

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Windows 3.1's lstrcpyn: at most size - 1 characters and always a terminator.
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size) {
    if (!dest || !src || size < 0) return nullptr;
    if (size == 0) return dest;
    const std::size_t room = static_cast<std::size_t>(size) - 1;
    const std::size_t count = strnlen(src, room);
    std::memmove(dest, src, count);
    dest[count] = '\0';
    return dest;
}

LPSTR lstrcatn(LPSTR dest, LPCSTR src, int size) {
    if (!dest || !src || size <= 0) return nullptr;
    const auto* end = static_cast<const char*>(std::memchr(dest, '\0', static_cast<std::size_t>(size)));
    if (!end) return nullptr;  // no terminator inside the buffer: nothing safe to append to
    const auto used = static_cast<int>(end - dest);
    lstrcpyn(dest + used, src, size - used);
    return dest;
}
