// Running a menu bar with the keys and the mouse: which command reaches the window as
// WM_COMMAND, in which order the menu's messages come, and what the menu refuses.
#include "menu_fixture.h"
#include "user/menus/menu_bar.h"
#include "user/wm_state.h"
#include "user/window.h"

namespace win16::user::testing {
namespace {

// The helpers turn titles and items into screen points, which is what the injected mouse events
// need. They read the real title rectangles from the bar, but the row heights of a pop-up are
// repeated here as numbers and must follow any change to its layout.
class MenuTracking : public MenuTest {
protected:
    // The chosen ids in the order they arrived. An empty result is how the cases below show that
    // the menu refused or was left.
    std::vector<WPARAM> ids() const {
        std::vector<WPARAM> out;
        for (const Command& c : commands) out.push_back(c.id);
        return out;
    }
    // The centre of a bar title on the screen.
    POINT title_centre(HWND hwnd, int index) {
        Window* w = find(hwnd);
        // The title rectangles are relative to the window's outer corner, hence the origin added
        // below. An index past the last title makes at() throw.
        RECT title = menu_bar_titles(*w).at(static_cast<std::size_t>(index));
        POINT o = window_origin_on_screen(*w);
        return POINT{static_cast<std::int16_t>(o.x + (title.left + title.right) / 2),
                     static_cast<std::int16_t>(o.y + (title.top + title.bottom) / 2)};
    }
    // The middle of the item's row in a pop-up opened under the given title: rows of 18
    // pixels from one pixel below the bar's line, a separator 8.
    POINT item_centre(HWND hwnd, int title, int item, bool after_separator = false) {
        Window* w = find(hwnd);
        RECT t = menu_bar_titles(*w).at(static_cast<std::size_t>(title));
        POINT o = window_origin_on_screen(*w);
        // The item index counts the separator as a row too, so an item behind it is moved up by
        // the 10 pixels that row lacks. Item 5 of "help" starts 1 + 90 - 10 = 81 pixels below the
        // client's top, and its middle is at 90.
        int top = client_origin(hwnd).y + 1 + 18 * item + (after_separator ? 8 - 18 : 0);
        return POINT{static_cast<std::int16_t>(o.x + t.left + 20), static_cast<std::int16_t>(top + 9)};
    }
};

// One run of the menu: the class whose bar is used, the keys, and the ids expected as WM_COMMAND.
// An empty chosen means that no command may arrive.
struct KeyCase {
    const char* what;
    const char* window_class;
    std::vector<host::InputEvent> events;
    std::vector<WPARAM> chosen;
};

TEST_F(MenuTracking, KeysChooseTheRightCommand) {
    // The pop-up of "help" holds 300 to 303, a separator and 400, and it opens with 300 selected.
    // Down, Up, Up therefore opens it, wraps to 400 and passes over the separator to 303. Where
    // nothing is to be chosen, a trailing letter such as 'P' would pick 302 if the pop-up were
    // still open.
    const std::vector<KeyCase> cases = {
        {"Alt, Down opens with the first item, Down, Enter",
         "help",
         lone_alt() + keys({VK_DOWN, VK_DOWN, VK_RETURN}),
         {301}},
        {"F10, Enter opens, Up wraps to the last item", "help", keys({VK_F10, VK_RETURN, VK_UP, VK_RETURN}), {400}},
        {"Up skips the separator", "help", lone_alt() + keys({VK_DOWN, VK_UP, VK_UP, VK_RETURN}), {303}},
        {"Down skips the separator",
         "help",
         lone_alt() + keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}),
         {400}},
        {"Alt+H then an underlined letter", "help", alt_letter('H') + keys({'P'}), {302}},
        {"Esc closes the pop-up, Down opens it again",
         "help",
         alt_letter('H') + keys({VK_ESCAPE, VK_DOWN, VK_RETURN}),
         {300}},
        {"Esc twice leaves the menu", "help", alt_letter('H') + keys({VK_ESCAPE, VK_ESCAPE, 'P', VK_RETURN}), {}},
        {"Alt again leaves the menu", "help", alt_letter('H') + lone_alt() + keys({'P'}), {}},
        {"no title has the letter", "help", alt_letter('Z') + keys({'P'}), {}},
        {"a greyed item is refused by Enter and by its letter",
         "two",
         alt_letter('F') + keys({VK_DOWN, VK_RETURN, 'O', VK_ESCAPE, VK_ESCAPE}),
         {}},
        {"Right opens the next title's pop-up", "two", alt_letter('F') + keys({VK_RIGHT, VK_RETURN}), {300}},
        {"Left from the first title wraps to the last", "two", lone_alt() + keys({VK_LEFT, VK_DOWN, 'A'}), {400}},
        {"Alt and the second title's letter", "two", alt_letter('H') + keys({'C'}), {301}},
        {"in the bar a letter opens its title", "two", lone_alt() + keys({'F', 'X'}), {102}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Commands from the case before would otherwise be counted again. The window is new for
        // each case too, and is destroyed at the end so that the next case again finds one
        // top-level window.
        commands.clear();
        HWND w = make_menu_window(c.window_class);
        run_loop_with(c.events);
        EXPECT_EQ(ids(), c.chosen);
        // An lParam of 0 marks a command from a menu; one from a control carries the control's
        // window there.
        for (const Command& command : commands) EXPECT_EQ(command.lParam, 0);
        EXPECT_EQ(inspect::top_level_windows().size(), 1u) << "no pop-up is left open";
        DestroyWindow(w);
    }
}

TEST_F(MenuTracking, KeysReachTheWindowAgainOnceTheMenuIsLeft) {
    HWND w = make_menu_window("help");
    std::vector<WPARAM> typed;
    on(WM_KEYDOWN, [&](HWND, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        typed.push_back(wParam);
        return 0;
    });
    // The count of beeps is shared state that runs on from earlier tests, so the difference is
    // what is compared.
    const int beeps = wm_state().beeps;
    // Alt+H opens the pop-up and Escape goes back to the bar, where 'P' beeps. The second Escape
    // leaves the menu, so 'Q' reaches the window. Alt+Z finds no title and beeps without holding
    // the keyboard, so 'R' arrives as well.
    run_loop_with(alt_letter('H') + keys({VK_ESCAPE, 'P', VK_ESCAPE, 'Q'}) + alt_letter('Z') + keys({'R'}));
    EXPECT_TRUE(commands.empty()) << "'P' names no title of the bar";
    EXPECT_EQ(typed, (std::vector<WPARAM>{'Q', 'R'})) << "only the keys after the menu was left";
    EXPECT_EQ(wm_state().beeps, beeps + 2) << "a letter no title has, in the bar and with Alt";
    DestroyWindow(w);
}

TEST_F(MenuTracking, MouseChoosingSendsTheMenuMessagesThenTheCommand) {
    HWND w = make_menu_window("help");
    HMENU bar = GetMenu(w);
    HMENU help = GetSubMenu(bar, 0);
    std::size_t windows_at_init_popup = 0;
    // The number of windows has to be taken inside the handler, because after the run the pop-up
    // is closed again and the count would be 1 in either order.
    on(WM_INITMENUPOPUP, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        windows_at_init_popup = inspect::top_level_windows().size();
        return 0;
    });
    MessageLog log;
    log.only({w});
    // Mouse traffic and painting depend on how the pointer moves and what gets uncovered. Without
    // them the log holds the messages whose order is tested.
    log.ignore({WM_SETCURSOR, WM_NCHITTEST, WM_NCMOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEACTIVATE, WM_NCPAINT, WM_PAINT,
                WM_ERASEBKGND, WM_LBUTTONUP, WM_LBUTTONDOWN});
    POINT title = title_centre(w, 0);
    POINT controls = item_centre(w, 0, 1);
    run_loop_with(click(title.x, title.y) + click(controls.x, controls.y));
    // The low four bits of the system command carry the hit-test code: HTMENU is 5, so wParam is
    // 0xF095. The lParam 0 of WM_INITMENUPOPUP says that this is the entry at position 0 and not
    // the system menu. WM_COMMAND is posted, so it is handled after the messages sent while the
    // menu was running.
    expect_sequence(log,
                    {{w, WM_NCLBUTTONDOWN, kPosted | kWParam, HTMENU},
                     {w, WM_SYSCOMMAND, kSent | kWParam, 0xF090 | HTMENU},
                     {w, WM_INITMENU, kSent | kWParam, bar.value},
                     {w, WM_INITMENUPOPUP, kSent | kWParam | kLParam, help.value, 0},
                     {w, WM_NCLBUTTONUP, kPosted | kOptional},
                     {w, WM_COMMAND, kPosted | kWParam | kLParam, 301, 0}},
                    "choosing Controls with the mouse");
    EXPECT_EQ(windows_at_init_popup, 1u) << "WM_INITMENUPOPUP comes before the pop-up shows";
    EXPECT_EQ(inspect::top_level_windows().size(), 1u);
    // The menu holds the mouse capture while it runs, and a capture left behind would keep the
    // mouse from other windows.
    EXPECT_FALSE(GetCapture());
}

TEST_F(MenuTracking, MouseDragsSwitchesAndRefusals) {
    struct MouseCase {
        const char* what;
        const char* window_class;
        // The events are made by a function because their points depend on the window, which does
        // not exist until the loop below creates it.
        std::function<std::vector<host::InputEvent>(HWND)> events;
        std::vector<WPARAM> chosen;
    };
    const std::vector<MouseCase> cases = {
        {"press on the title, release on an item",
         "help",
         [&](HWND w) {
             POINT t = title_centre(w, 0);
             POINT p = item_centre(w, 0, 2);
             // One stroke with the button held: the press opens the pop-up and the release on the
             // item chooses it, without a second click.
             return std::vector<host::InputEvent>{button_down(t.x, t.y), mouse_move(p.x, p.y), button_up(p.x, p.y)};
         },
         {302}},
        {"the item after the separator",
         "help",
         [&](HWND w) {
             POINT t = title_centre(w, 0);
             POINT p = item_centre(w, 0, 5, true);
             return click(t.x, t.y) + click(p.x, p.y);
         },
         {400}},
        {"a click on the separator chooses nothing",
         "help",
         [&](HWND w) {
             POINT t = title_centre(w, 0);
             POINT p = item_centre(w, 0, 4);
             // For item 4 the helper assumes a full row and gives 73 + 9 = 82 pixels below the
             // client's top, which is already in the item after the separator. Five less is 77,
             // inside the separator's rows 73 to 80.
             p.y = static_cast<std::int16_t>(p.y - 5);  // the separator's 8 rows
             // The click on the separator leaves the menu open, so two Escapes are needed to close
             // the pop-up and then leave the bar.
             return click(t.x, t.y) + click(p.x, p.y) + keys({VK_ESCAPE, VK_ESCAPE});
         },
         {}},
        {"moving over the next title switches pop-ups",
         "two",
         [&](HWND w) {
             POINT file = title_centre(w, 0);
             POINT help = title_centre(w, 1);
             // This point lies under the second title, so the release can choose 400 there just
             // because the move over that title has opened its pop-up.
             POINT about = item_centre(w, 1, 5, true);
             return std::vector<host::InputEvent>{button_down(file.x, file.y), mouse_move(help.x, help.y),
                                                  mouse_move(about.x, about.y), button_up(about.x, about.y)};
         },
         {400}},
        {"a greyed item is refused and the menu stays open",
         "two",
         [&](HWND w) {
             POINT t = title_centre(w, 0);
             POINT open = item_centre(w, 0, 1);
             POINT fresh = item_centre(w, 0, 0);
             // The click on the greyed item must leave the pop-up open, or the third click would
             // fall on the plain window and 100 would not arrive.
             return click(t.x, t.y) + click(open.x, open.y) + click(fresh.x, fresh.y);
         },
         {100}},
        {"a click outside closes the menu",
         "help",
         [&](HWND w) {
             POINT t = title_centre(w, 0);
             // The keys afterwards are the proof: with the pop-up still open, 'P' would choose
             // 302.
             return click(t.x, t.y) + click(600, 450) + keys({'P', VK_RETURN});
         },
         {}},
        {"a second click on the open title closes the menu",
         "help",
         [&](HWND w) {
             POINT t = title_centre(w, 0);
             // The second click on the same title works as a toggle. As above, 'P' would give 302
             // away if the pop-up had stayed open or had been opened anew.
             return click(t.x, t.y) + click(t.x, t.y) + keys({'P', VK_RETURN});
         },
         {}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.what);
        commands.clear();
        HWND w = make_menu_window(c.window_class);
        run_loop_with(c.events(w));
        EXPECT_EQ(ids(), c.chosen);
        EXPECT_EQ(inspect::top_level_windows().size(), 1u) << "no pop-up is left open";
        EXPECT_FALSE(GetCapture());
        DestroyWindow(w);
    }
}

TEST_F(MenuTracking, TheProgramCanGreyAnItemWhenItsPopUpOpens) {
    make_menu_window("help");
    int init_menus = 0;
    on(WM_INITMENU, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
        ++init_menus;
        return 0;
    });
    on(WM_INITMENUPOPUP, [&](HWND, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // wParam is the handle of the pop-up about to open, so the item is found in it directly.
        // The change counts because the message is sent before the pop-up is shown.
        EnableMenuItem(HMENU(static_cast<WORD>(wParam)), 301, MF_GRAYED);
        return 0;
    });
    // 'C' is the letter of the item greyed by the handler and is refused with the menu still open,
    // so 'I' can then choose 300.
    run_loop_with(alt_letter('H') + keys({'C', 'I'}));
    EXPECT_EQ(ids(), std::vector<WPARAM>{300}) << "Controls was greyed before the pop-up showed";
    EXPECT_EQ(init_menus, 1);
}

TEST_F(MenuTracking, AnotherWindowTakingTheActivationEndsTheMenu) {
    HWND w = make_menu_window("help");
    HWND other = make_top("Other", 400, 300, 200, 100);
    std::vector<std::pair<HWND, WPARAM>> typed;
    on(WM_KEYDOWN, [&](HWND hwnd, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        typed.emplace_back(hwnd, wParam);
        return 0;
    });
    // The steps are queued one by one here because the ShowWindow call has to fall between opening
    // the menu and the next key.
    for (const auto& e : alt_letter('H')) host.then([e] { inject_input(e); });
    // What a timer of the program might do while the menu is open.
    host.then([other] { ShowWindow(other, SW_SHOWNORMAL); });
    // If the menu still ran, this key would choose 302. It has to arrive at the other window as
    // WM_KEYDOWN.
    for (const auto& e : keys({'P'})) host.then([e] { inject_input(e); });
    host.then([] { PostQuitMessage(0); });
    run_loop();
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(typed, (std::vector<std::pair<HWND, WPARAM>>{{other, 'P'}})) << "the key goes to the new active window";
    // The two windows are those made by the test; a third would be the pop-up.
    EXPECT_EQ(inspect::top_level_windows().size(), 2u) << "the pop-up is gone";
    EXPECT_FALSE(GetCapture());
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(MenuTracking, TheSystemMenuStillRunsBesideABar) {
    HWND w = make_menu_window("help");
    // Space comes while Alt is still down, and Alt is released after it. This opens the system
    // menu and not the bar, and 'N' there minimizes the window.
    run_loop_with({key_down(VK_SPACE, true), key_up(VK_SPACE, true), key_up(VK_MENU), key_down('N'), key_up('N')});
    EXPECT_TRUE(IsIconic(w));
    EXPECT_TRUE(commands.empty());
}

}  // namespace
}  // namespace win16::user::testing
