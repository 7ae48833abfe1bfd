// Control ids of the settings dialog, the ones vmr.rc gives its controls. The radio buttons
// carry the display and colour mode values themselves (photo_choice.h, decode_flags.h), and
// the photo list is the catalogue's (photo_catalogue.h).
#pragma once

constexpr int ID_ENABLED = 2002;    // "Screen Saver On"
constexpr int ID_CYCLE_BOX = 2007;  // the number boxes
constexpr int ID_BLANKER_BOX = 2008;
constexpr int ID_CYCLE_SPIN = 2009;  // the spin arrows
constexpr int ID_BLANKER_SPIN = 2010;
constexpr int ID_OK = 2011;
constexpr int ID_PASSWORD = 2012;
constexpr int ID_AUTOLOAD = 2016;
constexpr int ID_BLANK_NOW = 2017;
constexpr int ID_WALLPAPER = 2022;
