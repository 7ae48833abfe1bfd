// The stored form of the password: a random salt and an Argon2id digest of the password,
// written as hexadecimal digits, so that WIN.INI never holds the password itself.
#pragma once

#include <windows.h>

constexpr int MAX_PASSWORD_CHARS = 9;
constexpr int SALT_HEX_CHARS = 32;    // 16 bytes
constexpr int DIGEST_HEX_CHARS = 64;  // 32 bytes
constexpr int DIGEST_FORM_CHARS = SALT_HEX_CHARS + DIGEST_HEX_CHARS;
constexpr int DIGEST_FORM_SIZE = DIGEST_FORM_CHARS + 1;

// Writes the stored form of `text`, with a new random salt, into `stored` (at least
// DIGEST_FORM_SIZE bytes). Returns 0, with `stored` empty, when it cannot be made.
BOOL password_digest_form(LPCSTR text, LPSTR stored, int size);

// Whether a value has the stored form: exactly 96 hexadecimal digits.
BOOL is_digest_form(LPCSTR value);

// Whether the typed text is the password that app.password holds, in either form. A clear
// value is compared on its first 9 characters, case-sensitive; an empty one accepts only
// the empty entry. Any failure answers 0.
BOOL password_matches(LPCSTR typed);

// Turns a clear app.password into the stored form of its first 9 characters. Returns
// non-zero when app.password then holds the stored form.
BOOL store_password_form();

// Overwrites a buffer that held a password, in a way the compiler cannot leave out.
void wipe_secret(void* data, DWORD size);
