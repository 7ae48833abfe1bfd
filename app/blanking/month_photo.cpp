// The photo of the month: the first catalogue entry whose name's fields name the current
// month (catalogue_rules.h has the rule).
#include "blanking/catalogue_rules.h"
#include "blanking/photo_choice.h"
#include "shell/app_state.h"

std::int16_t month_photo_index() {
    SYSTEMTIME today;
    GetLocalTime(&today);
    for (int slot = 0; slot < MAX_PHOTOS && app.photo_names[slot][0] != '\0'; ++slot) {
        if (photo_of_month(app.photo_names[slot], today.wYear, today.wMonth)) return static_cast<std::int16_t>(slot);
    }
    return 0;
}
