/*
 * Records the messages delivered to window procedures and compares them with a table written by
 * the test. While a MessageLog lives, its observer filters each delivery by message and window and
 * appends what is left to the entries. expect_sequence then walks table and entries side by side
 * and, on a mismatch, prints both through the describe functions. The filters work at the moment
 * of delivery, so they have to be set before the messages of interest are caused.
 */
#include "message_log.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace win16::user::testing {

MessageLog::MessageLog() {
    // The observer holds a pointer to this object, so the log must stay where it is for as long as
    // it observes.
    inspect::observe_deliveries([this](const inspect::Delivery& d) {
        if (std::find(ignored_.begin(), ignored_.end(), d.message) != ignored_.end()) return;
        // An empty window list lets the messages of all windows through.
        if (!windows_.empty() && std::find(windows_.begin(), windows_.end(), d.hwnd) == windows_.end()) return;
        entries_.push_back(d);
    });
}

// Takes the observer away, since it would otherwise write into the entries of a destroyed log.
MessageLog::~MessageLog() { inspect::observe_deliveries(nullptr); }

// Looks the number up in the table and falls back to hexadecimal: WM_INITMENU has no row here and
// is printed as 0x0116. A missing row affects the printed text and not the comparison, which uses
// the numbers.
std::string message_name(UINT m) {
    struct Name {
        UINT id;
        const char* text;
    };
    static const Name names[] = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
        {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
        {WM_SYSKEYUP, "WM_SYSKEYUP"},
        {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
        {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    };
    for (const auto& n : names) {
        if (n.id == m) return n.text;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", m);
    return buffer;
}

namespace {

std::string describe(const inspect::Delivery& d) {
    std::ostringstream out;
    // std::hex stays in force for the whole stream, so handles and parameters are all printed in
    // hexadecimal. The cast to DWORD keeps 32 bits, so an lParam of -1 reads ffffffff.
    out << std::hex << "hwnd " << d.hwnd.value << " " << message_name(d.message) << " wp " << d.wParam << " lp "
        << static_cast<unsigned long>(static_cast<DWORD>(d.lParam)) << (d.posted ? " posted" : " sent");
    return out.str();
}

std::string describe(const Expected& e) {
    std::ostringstream out;
    out << std::hex << "hwnd ";
    if (e.flags & kAnyWindow)
        out << "*";
    else
        out << e.hwnd.value;
    out << " " << message_name(e.message);
    // Parameters that are not compared are left out of the text, so the printed table shows just
    // what was demanded.
    if (e.flags & kWParam) out << " wp " << e.wParam;
    if (e.flags & kLParam) out << " lp " << static_cast<unsigned long>(static_cast<DWORD>(e.lParam));
    out << ((e.flags & kPosted) ? " posted" : " sent");
    if (e.flags & kOptional) out << " (optional)";
    return out.str();
}

bool matches(const Expected& e, const inspect::Delivery& d) {
    if (!(e.flags & kAnyWindow) && !(e.hwnd == d.hwnd)) return false;
    if (e.message != d.message) return false;
    if ((e.flags & kWParam) && e.wParam != d.wParam) return false;
    if ((e.flags & kLParam) && static_cast<DWORD>(e.lParam) != static_cast<DWORD>(d.lParam)) return false;
    // kSent itself is not looked at: an entry without kPosted expects a sent message, so flags of
    // kWParam alone still mean sent.
    bool want_posted = (e.flags & kPosted) != 0;
    return want_posted == d.posted;
}

}  // namespace

void expect_sequence(const MessageLog& log, const std::vector<Expected>& expected, const std::string& what) {
    const auto& actual = log.entries();
    std::size_t a = 0;
    bool ok = true;
    for (const Expected& e : expected) {
        // An entry is used up by the first delivery that fits, with no going back. An optional
        // entry that does not fit is skipped and the same delivery is tried against the next one;
        // a required entry that does not fit ends the walk.
        if (a < actual.size() && matches(e, actual[a])) {
            ++a;
        } else if (!(e.flags & kOptional)) {
            ok = false;
            break;
        }
    }
    // Deliveries left over after the last expected entry count as a mismatch too, so the table has
    // to be complete apart from what the log filters out.
    if (ok && a == actual.size()) return;
    std::ostringstream out;
    out << what << ": the message sequence differs\n  expected:\n";
    for (const Expected& e : expected) out << "    " << describe(e) << "\n";
    out << "  actual:\n";
    for (const auto& d : actual) out << "    " << describe(d) << "\n";
    // This failure does not end the test, so the checks after the call still run.
    ADD_FAILURE() << out.str();
}

}  // namespace win16::user::testing
