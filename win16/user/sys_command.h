// WM_SYSCOMMAND as DefWindowProc carries it out.
#pragma once

#include "win16/types.h"

namespace win16::user {

constexpr WPARAM kScMouseMenu = 0xF090;  // the system menu opened by a click on its box

LRESULT sys_command(HWND hwnd, WPARAM command, LPARAM lParam);

}  // namespace win16::user
