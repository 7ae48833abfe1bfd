/*
 * Translates the spelling of a Windows style or command id into the number that the win16 headers
 * give it. A macro writes each table entry from a single name, so spelling and value cannot drift
 * apart. The table is built on the first lookup and only read after that. A word it does not hold
 * yields nullopt, and the caller decides what that means.
 */
#include "style_names.h"

#include <map>

#include "win16/styles.h"
#include "win16/user.h"

namespace rc {

namespace {

// #n takes the argument as written, before macro expansion, so the key stays the name even where
// the name is itself a macro. Where long has 32 bits, a style with the top bit set, such as
// WS_POPUP, turns negative but keeps its bits.
#define RC_NAME(n) \
    { #n, static_cast < long>(n) }

// Being local and static, the map is built once, on first use. To support another name, add a line
// here; two names may share a value, but each key counts once.
const std::map<std::string, long>& names() {
    static const std::map<std::string, long> table = {
        RC_NAME(WS_OVERLAPPED),
        RC_NAME(WS_POPUP),
        RC_NAME(WS_CHILD),
        RC_NAME(WS_MINIMIZE),
        RC_NAME(WS_VISIBLE),
        RC_NAME(WS_DISABLED),
        RC_NAME(WS_CLIPSIBLINGS),
        RC_NAME(WS_CLIPCHILDREN),
        RC_NAME(WS_MAXIMIZE),
        RC_NAME(WS_CAPTION),
        RC_NAME(WS_BORDER),
        RC_NAME(WS_DLGFRAME),
        RC_NAME(WS_VSCROLL),
        RC_NAME(WS_HSCROLL),
        RC_NAME(WS_SYSMENU),
        RC_NAME(WS_THICKFRAME),
        RC_NAME(WS_GROUP),
        RC_NAME(WS_TABSTOP),
        RC_NAME(WS_MINIMIZEBOX),
        RC_NAME(WS_MAXIMIZEBOX),
        RC_NAME(WS_ICONIC),
        RC_NAME(WS_OVERLAPPEDWINDOW),
        RC_NAME(WS_POPUPWINDOW),

        RC_NAME(DS_ABSALIGN),
        RC_NAME(DS_SYSMODAL),
        RC_NAME(DS_LOCALEDIT),
        RC_NAME(DS_SETFONT),
        RC_NAME(DS_MODALFRAME),
        RC_NAME(DS_NOIDLEMSG),

        RC_NAME(BS_PUSHBUTTON),
        RC_NAME(BS_DEFPUSHBUTTON),
        RC_NAME(BS_CHECKBOX),
        RC_NAME(BS_AUTOCHECKBOX),
        RC_NAME(BS_RADIOBUTTON),
        RC_NAME(BS_3STATE),
        RC_NAME(BS_AUTO3STATE),
        RC_NAME(BS_GROUPBOX),
        RC_NAME(BS_USERBUTTON),
        RC_NAME(BS_AUTORADIOBUTTON),
        RC_NAME(BS_OWNERDRAW),
        RC_NAME(BS_LEFTTEXT),

        RC_NAME(SS_LEFT),
        RC_NAME(SS_CENTER),
        RC_NAME(SS_RIGHT),
        RC_NAME(SS_ICON),
        RC_NAME(SS_BLACKRECT),
        RC_NAME(SS_GRAYRECT),
        RC_NAME(SS_WHITERECT),
        RC_NAME(SS_BLACKFRAME),
        RC_NAME(SS_SIMPLE),
        RC_NAME(SS_LEFTNOWORDWRAP),
        RC_NAME(SS_NOPREFIX),

        RC_NAME(ES_LEFT),
        RC_NAME(ES_CENTER),
        RC_NAME(ES_RIGHT),
        RC_NAME(ES_MULTILINE),
        RC_NAME(ES_UPPERCASE),
        RC_NAME(ES_LOWERCASE),
        RC_NAME(ES_PASSWORD),
        RC_NAME(ES_AUTOVSCROLL),
        RC_NAME(ES_AUTOHSCROLL),
        RC_NAME(ES_NOHIDESEL),
        RC_NAME(ES_READONLY),

        RC_NAME(LBS_NOTIFY),
        RC_NAME(LBS_SORT),
        RC_NAME(LBS_NOREDRAW),
        RC_NAME(LBS_MULTIPLESEL),
        RC_NAME(LBS_HASSTRINGS),
        RC_NAME(LBS_USETABSTOPS),
        RC_NAME(LBS_NOINTEGRALHEIGHT),
        RC_NAME(LBS_WANTKEYBOARDINPUT),
        RC_NAME(LBS_DISABLENOSCROLL),
        RC_NAME(LBS_STANDARD),

        RC_NAME(SBS_HORZ),
        RC_NAME(SBS_VERT),

        RC_NAME(IDOK),
        RC_NAME(IDCANCEL),
    };
    return table;
}

#undef RC_NAME

}  // namespace

// The match is exact, including case. Test the optional itself and not the number in it:
// WS_OVERLAPPED and SS_LEFT are known names whose value is 0.
std::optional<long> builtin_name_value(const std::string& name) {
    const auto it = names().find(name);
    if (it == names().end()) return std::nullopt;
    return it->second;
}

}  // namespace rc
