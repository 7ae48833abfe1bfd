// Minimised windows sit as icons with their titles under them in a row of slots along the
// foot of the screen, left to right, as in Windows 3.1; a freed slot is taken again by the
// next minimised window.
#include <vector>

#include "user/nonclient.h"
#include "user/window_manager.h"
#include "win16/display.h"

namespace win16::user {

namespace {

std::vector<HWND>& slots() {
    static std::vector<HWND> taken;
    return taken;
}

RECT slot_rect(int index) {
    const auto& screen = display::mode();
    constexpr int kSlotHeight = kIconSize + kIconTitleHeight;
    int per_row = std::max(1, screen.width / kIconSlotWidth);
    int row = index / per_row;
    int column = index % per_row;
    int x = column * kIconSlotWidth;
    int y = screen.height - (row + 1) * kSlotHeight;
    return RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                static_cast<std::int16_t>(x + kIconSlotWidth), static_cast<std::int16_t>(y + kSlotHeight)};
}

}  // namespace

RECT take_icon_slot(Window& w) {
    auto& taken = slots();
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (!find(taken[i])) taken[i] = HWND{};  // a window that went without giving it back
        if (!taken[i]) {
            taken[i] = w.hwnd;
            w.icon_slot = static_cast<int>(i);
            return slot_rect(w.icon_slot);
        }
    }
    taken.push_back(w.hwnd);
    w.icon_slot = static_cast<int>(taken.size() - 1);
    return slot_rect(w.icon_slot);
}

void release_icon_slot(Window& w) {
    auto& taken = slots();
    if (w.icon_slot >= 0 && w.icon_slot < static_cast<int>(taken.size()) && taken[w.icon_slot] == w.hwnd)
        taken[w.icon_slot] = HWND{};
    w.icon_slot = -1;
}

}  // namespace win16::user
