#include "settings/password_form.h"

#include <sodium.h>

#include "shell/app_state.h"

namespace {

// Fixed costs: the form carries only salt and digest, so changing them would lock out every
// stored password. The interactive level is the library's recommended floor for a password
// checked while a person waits (a fraction of a second, 64 MiB), and a 9-character password
// needs all the cost it can get.
constexpr unsigned long long HASH_OPS = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t HASH_MEMORY = crypto_pwhash_MEMLIMIT_INTERACTIVE;
constexpr int HASH_ALGORITHM = crypto_pwhash_ALG_ARGON2ID13;

constexpr size_t SALT_BYTES = SALT_HEX_CHARS / 2;
constexpr size_t DIGEST_BYTES = DIGEST_HEX_CHARS / 2;
static_assert(SALT_BYTES == crypto_pwhash_SALTBYTES);

bool hash_password(LPCSTR text, const unsigned char* salt, unsigned char* digest) {
    if (sodium_init() < 0) return false;
    return crypto_pwhash(digest, DIGEST_BYTES, text, static_cast<unsigned long long>(lstrlen(text)), salt, HASH_OPS,
                         HASH_MEMORY, HASH_ALGORITHM) == 0;
}

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool decode_hex(LPCSTR hex, int hex_chars, unsigned char* bytes, size_t size) {
    size_t decoded = 0;
    return sodium_hex2bin(bytes, size, hex, static_cast<size_t>(hex_chars), nullptr, &decoded, nullptr) == 0 &&
           decoded == size;
}

BOOL digest_matches(LPCSTR typed) {
    unsigned char salt[SALT_BYTES];
    unsigned char stored_digest[DIGEST_BYTES];
    unsigned char typed_digest[DIGEST_BYTES];
    BOOL match = 0;
    if (decode_hex(app.password, SALT_HEX_CHARS, salt, sizeof salt) &&
        decode_hex(app.password + SALT_HEX_CHARS, DIGEST_HEX_CHARS, stored_digest, sizeof stored_digest) &&
        hash_password(typed, salt, typed_digest)) {
        match = sodium_memcmp(stored_digest, typed_digest, DIGEST_BYTES) == 0;
    }
    sodium_memzero(typed_digest, sizeof typed_digest);
    return match;
}

// Copies at most the first 9 characters of `text`, zero-padded to the whole buffer.
void copy_clear_password(LPCSTR text, char (&clear)[MAX_PASSWORD_CHARS + 1]) {
    sodium_memzero(clear, sizeof clear);
    for (int i = 0; i < MAX_PASSWORD_CHARS && text[i] != '\0'; ++i) {
        clear[i] = text[i];
    }
}

BOOL clear_matches(LPCSTR typed) {
    if (lstrlen(typed) > MAX_PASSWORD_CHARS) return 0;
    char stored[MAX_PASSWORD_CHARS + 1];
    char entered[MAX_PASSWORD_CHARS + 1];
    copy_clear_password(app.password, stored);
    copy_clear_password(typed, entered);
    BOOL match = sodium_memcmp(stored, entered, sizeof stored) == 0;
    sodium_memzero(stored, sizeof stored);
    sodium_memzero(entered, sizeof entered);
    return match;
}

}  // namespace

BOOL password_digest_form(LPCSTR text, LPSTR stored, int size) {
    if (size > 0) stored[0] = '\0';
    if (size < DIGEST_FORM_SIZE) return 0;
    if (sodium_init() < 0) return 0;

    unsigned char salt[SALT_BYTES];
    unsigned char digest[DIGEST_BYTES];
    randombytes_buf(salt, sizeof salt);
    BOOL made = hash_password(text, salt, digest);
    if (made) {
        sodium_bin2hex(stored, SALT_HEX_CHARS + 1, salt, sizeof salt);
        sodium_bin2hex(stored + SALT_HEX_CHARS, DIGEST_HEX_CHARS + 1, digest, sizeof digest);
    }
    sodium_memzero(digest, sizeof digest);
    return made;
}

BOOL is_digest_form(LPCSTR value) {
    for (int i = 0; i < DIGEST_FORM_CHARS; ++i) {
        if (!is_hex_digit(value[i])) return 0;  // also stops at a shorter value's zero
    }
    return value[DIGEST_FORM_CHARS] == '\0';
}

BOOL password_matches(LPCSTR typed) {
    return is_digest_form(app.password) ? digest_matches(typed) : clear_matches(typed);
}

BOOL store_password_form() {
    if (is_digest_form(app.password)) return 1;

    char clear[MAX_PASSWORD_CHARS + 1];
    char stored[DIGEST_FORM_SIZE];
    copy_clear_password(app.password, clear);
    BOOL made = password_digest_form(clear, stored, sizeof stored);
    if (made) {
        // The clear value goes from memory too, however long it was.
        sodium_memzero(app.password, sizeof app.password);
        lstrcpy(app.password, stored);
    }
    sodium_memzero(clear, sizeof clear);
    return made;
}

void wipe_secret(void* data, DWORD size) { sodium_memzero(data, size); }
