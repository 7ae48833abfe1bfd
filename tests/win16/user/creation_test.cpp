// Classes and window creation: the messages CreateWindow sends before it returns, owners
// and parents, default positions, and the frame sizes AdjustWindowRect agrees with.
#include "user_fixture.h"

namespace win16::user::testing {
namespace {

// Creates windows of several styles and compares the outcome with fixed numbers and message lists:
// what is sent before CreateWindow returns, which window becomes parent or owner, where the window
// lands and how much of it the frame takes. Logs are started just before the call under test, so
// that messages from preparing other windows stay out of the comparison. The expected sizes rest
// on a caption of 19 rows and frames of 0, 1 or 4 pixels, which one test ties to AdjustWindowRect.
// The closing tests cover text, extra bytes, lookup and invalid handles.
class Creation : public UserTest {};

TEST_F(Creation, DuplicateClassNameFailsWhateverItsCase) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // Differs from the already registered "rec" in case alone, so registration must give 0. A new
    // name succeeds, and a class without a window procedure is refused whatever its name.
    wc.lpszClassName = "REC";
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = "other";
    EXPECT_NE(RegisterClass(&wc), 0);
    wc.lpfnWndProc = nullptr;
    wc.lpszClassName = "no_proc";
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_FALSE(CreateWindow("missing", "", WS_POPUP, 0, 0, 1, 1, HWND{}, HMENU{}, HINSTANCE{}, nullptr));
}

TEST_F(Creation, OverlappedWindowGetsCreationAndSizingMessagesBeforeCreateReturns) {
    MessageLog log;
    HWND w = make_top("A", 10, 10, 200, 150);
    ASSERT_TRUE(w);
    // Frame 1, caption 19: the client area is 198 x 129 at (11, 30).
    expect_sequence(log,
                    {{w, WM_NCCREATE},
                     {w, WM_NCCALCSIZE},
                     {w, WM_CREATE},
                     {w, WM_SIZE, kSent | kWParam | kLParam, SIZE_RESTORED, lparam(198, 129)},
                     {w, WM_MOVE, kSent | kLParam, 0, lparam(11, 30)}},
                    "CreateWindow of a hidden overlapped window");
    // Without WS_VISIBLE the window is neither shown nor activated, which is why no show or
    // activation message appears in the list.
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(GetActiveWindow());
    RECT r;
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 198);
    EXPECT_EQ(r.bottom, 129);
    // GetClientRect counts from the client area's own corner, so right and bottom are its size;
    // GetWindowRect gives screen positions, so bottom is 10 + 150 = 160.
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 160);
}

TEST_F(Creation, VisibleWindowIsShownAndActivatedInsideCreate) {
    MessageLog log;
    log.ignore({WM_NCPAINT, WM_SIZE, WM_MOVE, WM_NCCREATE, WM_NCCALCSIZE});
    HWND w = make_window("A", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
    // No window was active before, so the whole program is activated first: WM_ACTIVATEAPP
    // precedes the window's own activation. WM_SETFOCUS carries 0 because no window loses the
    // focus.
    expect_sequence(log,
                    {{w, WM_CREATE},
                     {w, WM_SHOWWINDOW, kSent | kWParam, TRUE},
                     {w, WM_ACTIVATEAPP, kSent | kWParam, TRUE},
                     {w, WM_NCACTIVATE, kSent | kWParam, TRUE},
                     {w, WM_ACTIVATE, kSent | kWParam, WA_ACTIVE},
                     {w, WM_SETFOCUS, kSent | kWParam, 0}},
                    "CreateWindow with WS_VISIBLE");
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
}

TEST_F(Creation, ChildIsPlacedInItsParentAndTheParentIsNotified) {
    HWND parent = make_top("P", 100, 50, 300, 200);
    MessageLog log;
    log.ignore({WM_NCPAINT});
    HWND child = make_child(parent, 7, 5, 6, 40, 30);
    ASSERT_TRUE(child);
    // A child has no frame here, so its client size is the full 40 x 30, and WM_MOVE gives its
    // position within the parent, not on the screen. The parent hears of it after the child's own
    // creation messages, with the child's handle in the low word and its id 7 in the high word.
    // The WM_SHOWWINDOW entry is optional: the list matches with or without it.
    expect_sequence(log,
                    {{child, WM_NCCREATE},
                     {child, WM_NCCALCSIZE},
                     {child, WM_CREATE},
                     {child, WM_SIZE, kSent | kLParam, 0, lparam(40, 30)},
                     {child, WM_MOVE, kSent | kLParam, 0, lparam(5, 6)},
                     {parent, WM_PARENTNOTIFY, kSent | kWParam | kLParam, WM_CREATE, lparam(child.value, 7)},
                     {child, WM_SHOWWINDOW, kSent | kWParam | kOptional, TRUE}},
                    "CreateWindow of a child");
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(IsChild(parent, child));
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 100 + 1 + 5);  // parent's frame, then the child's offset
    EXPECT_EQ(r.top, 50 + 20 + 6);   // frame and caption
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 7);
    EXPECT_FALSE(GetMenu(child)) << "a child's menu argument is its id";
    EXPECT_FALSE(make_window("", WS_CHILD, 0, 0, 1, 1)) << "a child needs a parent";
}

TEST_F(Creation, PopupWithParentIsOwnedByTheParentsTopLevelWindow) {
    HWND top = make_top("T");
    HWND child = make_child(top, 1, 0, 0, 10, 10);
    // The window passed as parent is itself a child, and a child cannot own a pop-up, so ownership
    // climbs to its top-level window. GetParent reports that owner, yet IsChild stays false
    // because owning is not containing.
    HWND popup = make_window("", WS_POPUP, 0, 0, 50, 50, child);
    ASSERT_TRUE(popup);
    EXPECT_EQ(GetParent(popup), top);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), top);
    EXPECT_FALSE(IsChild(top, popup));
}

TEST_F(Creation, CreateReturningMinusOneFailsAndTheWindowIsDestroyed) {
    on(WM_CREATE, [](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(-1); });
    MessageLog log;
    EXPECT_FALSE(make_top("fails"));
    ASSERT_FALSE(log.entries().empty());
    // CreateWindow returned a null handle, so the log is the one place left to learn which window
    // was made and destroyed.
    HWND gone = log.entries().front().hwnd;
    // The window is torn down straight after WM_CREATE: no WM_SIZE or WM_MOVE comes in between,
    // but both destruction messages still do.
    expect_sequence(
        log, {{gone, WM_NCCREATE}, {gone, WM_NCCALCSIZE}, {gone, WM_CREATE}, {gone, WM_DESTROY}, {gone, WM_NCDESTROY}},
        "WM_CREATE returning -1");
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_TRUE(inspect::top_level_windows().empty());
}

TEST_F(Creation, CreateStructCarriesTheArguments) {
    int seen_cx = 0;
    std::string seen_name;
    void* seen_param = nullptr;
    on(WM_CREATE, [&](HWND, UINT, WPARAM, LPARAM lp) {
        // lParam points to the structure for the duration of the message, so the fields are copied
        // out, the name into a string of its own.
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        seen_cx = cs->cx;
        seen_name = cs->lpszName;
        seen_param = cs->lpCreateParams;
        return std::optional<LRESULT>(0);
    });
    int token = 0;
    CreateWindow("rec", "named", WS_POPUP, 1, 2, 33, 44, HWND{}, HMENU{}, HINSTANCE{}, &token);
    // The width arrives as given, and the last argument arrives as the same pointer; the value of
    // token plays no part.
    EXPECT_EQ(seen_cx, 33);
    EXPECT_EQ(seen_name, "named");
    EXPECT_EQ(seen_param, &token);
}

TEST_F(Creation, DefaultPositionsCascadeAndPopupsDefaultToTheCorner) {
    HWND a = make_window("a", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT, 100, 80);
    HWND b = make_window("b", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT, 100, 80);
    HWND p = make_window("p", WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, 100, 80);
    RECT ra, rb, rp;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    GetWindowRect(p, &rp);
    // Overlapped windows step right and down from one to the next, while a pop-up with the same
    // default arguments goes to 0,0. The default applies to the position here; the given width of
    // 100 is kept.
    EXPECT_GT(rb.left, ra.left);
    EXPECT_GT(rb.top, ra.top);
    EXPECT_EQ(rb.right - rb.left, 100);
    EXPECT_EQ(rp.left, 0);
    EXPECT_EQ(rp.top, 0);
}

// AdjustWindowRect and the frames CreateWindow gives agree, for each frame kind.
TEST_F(Creation, AdjustWindowRectMatchesTheClientAreaOfEachFrame) {
    struct Case {
        DWORD style;
        DWORD ex_style;
        int frame;
        int caption;
    };
    const Case cases[] = {
        {WS_POPUP, 0, 0, 0},
        {WS_POPUP | WS_BORDER, 0, 1, 0},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 1, 19},
        {WS_OVERLAPPED | WS_THICKFRAME, 0, 4, 19},  // overlapped windows always have a caption
        {WS_POPUP | WS_DLGFRAME, 0, 4, 0},
    };
    for (const Case& c : cases) {
        // The wanted client area starts at 0,0, so after the call -left and -top are the frame's
        // thickness on those sides. With the thick frame of 4 the rectangle becomes -4,-23 to
        // 400,328, which makes a window of 404 x 351.
        RECT r{0, 0, 396, 324};
        // An overlapped window gets its caption even when the style does not ask for one, but
        // AdjustWindowRect goes by the style it is handed, so WS_CAPTION is added for everything
        // that is not a pop-up.
        AdjustWindowRect(&r, c.style | ((c.style & WS_POPUP) ? 0 : WS_CAPTION), FALSE);
        HWND w = CreateWindowEx(c.ex_style, "rec", "", c.style, 0, 0, r.right - r.left, r.bottom - r.top, HWND{},
                                HMENU{}, HINSTANCE{}, nullptr);
        RECT client;
        GetClientRect(w, &client);
        EXPECT_EQ(client.right, 396) << std::hex << c.style;
        EXPECT_EQ(client.bottom, 324) << std::hex << c.style;
        EXPECT_EQ(-r.left, c.frame) << std::hex << c.style;
        EXPECT_EQ(-r.top, c.frame + c.caption) << std::hex << c.style;
        DestroyWindow(w);
    }
    RECT with_menu{0, 0, 396, 324};
    AdjustWindowRect(&with_menu, WS_CAPTION, TRUE);
    // From top to bottom: border, caption, menu bar, border, which makes a window 364 high for a
    // client area of 324.
    EXPECT_EQ(with_menu.bottom - with_menu.top, 324 + 1 + 19 + 19 + 1);
    // For a window that is not a child the menu argument is a menu handle, not an id, so 5 makes
    // room for a menu bar and comes back from GetMenu.
    HWND menu_window = CreateWindow("rec", "", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                    with_menu.right - with_menu.left, with_menu.bottom - with_menu.top, HWND{},
                                    HMENU(WORD{5}), HINSTANCE{}, nullptr);
    RECT client;
    GetClientRect(menu_window, &client);
    EXPECT_EQ(client.right, 396);
    EXPECT_EQ(client.bottom, 324) << "a window with a menu bar";
    EXPECT_EQ(GetMenu(menu_window), HMENU(WORD{5}));
    // The metric is one more than the 19 rows the caption adds in the sums above; the menu metric
    // is the 19 itself.
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
}

TEST_F(Creation, WindowTextAndExtraBytes) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // Six bytes hold a long at offset 0 and a word at offset 4. A long read at offset 4 would need
    // bytes 4 to 7, two beyond the end, so it gives 0 although the word stored there is not 0.
    wc.cbWndExtra = 6;
    wc.lpszClassName = "ext";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND w = CreateWindow("ext", "first", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    char buffer[4];
    // The size includes the terminating zero: four bytes take "fir" and the zero, and the result
    // counts the three characters alone.
    EXPECT_EQ(GetWindowText(w, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "fir");
    SetWindowText(w, "second");
    char full[32];
    EXPECT_EQ(GetWindowText(w, full, sizeof full), 6);
    EXPECT_STREQ(full, "second");
    // The setters return the previous value, so the 0 also shows that the extra bytes start out
    // cleared.
    EXPECT_EQ(SetWindowLong(w, 0, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(w, 0), 0x12345678);
    EXPECT_EQ(SetWindowWord(w, 4, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(w, 4), 0xBEEF);
    EXPECT_EQ(GetWindowLong(w, 4), 0) << "reads past the extra bytes give 0";
    EXPECT_EQ(FindWindow("ext", nullptr), w);
    // Titles are matched without regard to case. When class and title are both given, both must
    // match, so the old title "first" no longer finds the window.
    EXPECT_EQ(FindWindow(nullptr, "SECOND"), w);
    EXPECT_FALSE(FindWindow("ext", "first"));
    EXPECT_FALSE(FindWindow("unknown", nullptr));
}

TEST_F(Creation, BadHandlesGiveWin16Results) {
    HWND bad = HWND(WORD{0x7777});
    // Filled with non-zero values so that the 0 read afterwards must have been written by the
    // call; the "x" in the text buffer below serves the same purpose.
    RECT r{1, 2, 3, 4};
    GetClientRect(bad, &r);
    EXPECT_EQ(r.right, 0);
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
    EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
    EXPECT_FALSE(SetFocus(bad));
    EXPECT_FALSE(GetWindowTask(bad));
    char text[8] = "x";
    EXPECT_EQ(GetWindowText(bad, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

}  // namespace
}  // namespace win16::user::testing
