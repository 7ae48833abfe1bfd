// Message-sequence checks: every delivery to a window procedure is logged (window,
// message, wParam, lParam, sent or posted); an expected table says which parameters to
// compare and which entries may be missing; a mismatch prints both sequences.
#pragma once

#include <string>
#include <vector>

#include "win16/inspect.h"
#include "win16/types.h"

namespace win16::user::testing {

enum Check : unsigned {
    kSent = 0x01,
    kPosted = 0x02,
    kWParam = 0x04,
    kLParam = 0x08,
    kOptional = 0x10,   // may be absent
    kAnyWindow = 0x20,  // the window is not compared
};

struct Expected {
    HWND hwnd;
    UINT message;
    unsigned flags = kSent;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class MessageLog {
public:
    MessageLog();  // starts observing
    ~MessageLog();

    void clear() { entries_.clear(); }
    // Only messages to these windows are kept (all when empty).
    void only(std::vector<HWND> windows) { windows_ = std::move(windows); }
    // Messages that are never logged (WM_SETCURSOR, WM_NCHITTEST noise).
    void ignore(std::vector<UINT> messages) { ignored_ = std::move(messages); }
    const std::vector<inspect::Delivery>& entries() const { return entries_; }

private:
    std::vector<inspect::Delivery> entries_;
    std::vector<HWND> windows_;
    std::vector<UINT> ignored_;
};

// The logged sequence against the table; on a mismatch a test failure shows both.
void expect_sequence(const MessageLog& log, const std::vector<Expected>& expected, const std::string& what);

std::string message_name(UINT message);

}  // namespace win16::user::testing
