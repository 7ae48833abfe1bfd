#include "shell/settings_store.h"

#include "settings/password_form.h"
#include "shell/app_state.h"

namespace {

const char SECTION[] = "Vistamere";

constexpr std::int16_t MIN_DELAY = 1;
constexpr std::int16_t MAX_DELAY = 120;

// The store answers 16 bits; every setting is taken as signed.
std::int16_t read_int(LPCSTR key, int default_value) {
    return static_cast<std::int16_t>(GetProfileInt(SECTION, key, default_value));
}

std::int16_t read_delay(LPCSTR key) {
    std::int16_t minutes_or_seconds = read_int(key, 10);
    if (minutes_or_seconds < MIN_DELAY) minutes_or_seconds = MIN_DELAY;
    if (minutes_or_seconds > MAX_DELAY) minutes_or_seconds = MAX_DELAY;
    return minutes_or_seconds;
}

void write_int(LPCSTR key, std::int16_t value) {
    char text[8];  // "-32768" and its zero
    wsprintf(text, "%d", static_cast<int>(value));
    WriteProfileString(SECTION, key, text);
}

}  // namespace

void load_settings() {
    app.blanker_delay = read_delay("BLANKER_DELAY");
    app.cycle_delay = read_delay("CYCLE_DELAY");
    app.autoload = read_int("AUTOLOAD", 0);
    app.enabled = read_int("ENABLED", 1);
    app.password_back = read_int("PASSWORD BACK", 0);
    app.password_start = read_int("PASSWORD START", 0);
    // Read whole and kept as it is: a clear value of an earlier store still serves until
    // the next save turns it into the stored form.
    GetProfileString(SECTION, "PASSWORD", "", app.password, PASSWORD_SIZE);
    app.display_mode = read_int("DISPLAY", 2003);
    app.color_mode = read_int("COLOR FLAG", 2020);
    app.photo_index = read_int("INDEX", 0);
}

void save_settings() {
    if (!app.settings_dirty) return;
    write_int("AUTOLOAD", app.autoload);
    write_int("ENABLED", app.enabled);
    write_int("BLANKER_DELAY", app.blanker_delay);
    write_int("CYCLE_DELAY", app.cycle_delay);
    write_int("PASSWORD BACK", app.password_back);
    write_int("PASSWORD START", app.password_start);
    write_int("DISPLAY", app.display_mode);
    write_int("COLOR FLAG", app.color_mode);
    write_int("INDEX", app.photo_index);
    // Only the stored form ever reaches the file; if it cannot be made, the value already
    // in WIN.INI stays rather than a clear one.
    if (store_password_form()) {
        WriteProfileString(SECTION, "PASSWORD", app.password);
    }
}
