// varnoke: the activity hook. The program imports it by ordinal.
#pragma once

#include <windows.h>

extern "C" {

// Ordinal 3: starts watching keyboard and mouse activity anywhere on the desktop.
WORD varnoke_install_hook();
// Ordinal 4: stops watching.
WORD varnoke_remove_hook();
// Ordinal 5: non-zero when there was keyboard or mouse input since the previous call.
WORD varnoke_activity_since_last_call();
}

constexpr WORD kVarnokeInstallOrdinal = 3;
constexpr WORD kVarnokeRemoveOrdinal = 4;
constexpr WORD kVarnokeActivityOrdinal = 5;
