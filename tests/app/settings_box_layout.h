// The settings dialog's template, control by control in tab order: the compiled resource
// and the dialog the running program shows are both held to it.
#pragma once

#include <windows.h>

#include <array>

namespace settings_box_layout {

struct Control {
    int id;
    const char* class_name;
    DWORD style;       // besides WS_CHILD | WS_VISIBLE
    int x, y, cx, cy;  // dialog units
    const char* text;
};

inline constexpr std::array<Control, 22> kControls{{
    {2014, "button", BS_GROUPBOX, 6, 6, 75, 39, "Option&s"},
    {2016, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 9, 18, 69, 12, "Autoload"},
    {2002, "button", BS_AUTOCHECKBOX | WS_TABSTOP, 9, 30, 69, 12, "Screen Saver On"},
    {2013, "button", BS_GROUPBOX | WS_GROUP, 6, 50, 71, 56, "&Display Options"},
    {2003, "button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 62, 65, 12, "Cycle photos FX"},
    {2004, "button", BS_AUTORADIOBUTTON, 10, 72, 65, 12, "Cycle photos"},
    {2005, "button", BS_AUTORADIOBUTTON, 10, 82, 62, 12, "Select photos"},
    {2018, "listbox", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, 82, 55, 110, 52, ""},
    {-1, "button", BS_GROUPBOX, 6, 112, 60, 42, "&Color Options"},
    {2020, "button", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 9, 124, 51, 12, "Color"},
    {2021, "button", BS_AUTORADIOBUTTON, 9, 136, 51, 12, "Grayscale"},
    {2015, "button", BS_GROUPBOX, 71, 112, 120, 42, "&Timer Controls"},
    {-1, "static", SS_RIGHT, 75, 124, 87, 9, "Blanker delay in minutes:"},
    {-1, "static", SS_RIGHT, 75, 139, 87, 9, "Cycle delay in seconds:"},
    {2008, "static", SS_LEFT | WS_BORDER, 165, 124, 15, 12, ""},
    {2007, "static", SS_LEFT | WS_BORDER, 165, 139, 15, 12, ""},
    {2010, "scrollbar", SBS_VERT | WS_TABSTOP, 180, 124, 9, 12, ""},
    {2009, "scrollbar", SBS_VERT | WS_TABSTOP, 180, 139, 9, 12, ""},
    {2017, "button", BS_PUSHBUTTON | WS_TABSTOP, 87, 9, 48, 15, "Blank Now"},
    {2012, "button", BS_PUSHBUTTON | WS_TABSTOP, 87, 30, 48, 15, "&Password..."},
    {2022, "button", BS_PUSHBUTTON | WS_TABSTOP, 144, 9, 48, 15, "&Wallpaper"},
    {2011, "button", BS_PUSHBUTTON | WS_TABSTOP, 144, 30, 48, 15, "&Ok"},
}};

}  // namespace settings_box_layout
