/*
 * Supplies menu tests with windows whose menus come from static resource tables, and with builders
 * for scripted key and mouse input. Set-up registers the tables under a module instance, then the
 * window classes that name those menus, so a window made later gets its bar from its class.
 * Messages reach the handlers a test has installed before DefWindowProc, and the WM_COMMAND
 * handler installed here records what a menu choice sends. The input builders return plain event
 * lists that can be joined with + into longer scripts.
 */
#include "menu_fixture.h"

namespace win16::user::testing {

namespace {

// A separator is an entry with null text, id 0 and MF_SEPARATOR.
const MenuItemResource kHelpItems[] = {
    {"&Index", 300, 0, {}},      {"&Controls", 301, 0, {}},      {"&Procedures", 302, 0, {}},
    {"&Using Help", 303, 0, {}}, {nullptr, 0, MF_SEPARATOR, {}}, {"&About...", 400, 0, {}},
};
// A bar title with MF_POPUP has no command id of its own; its last field refers to the items it
// opens.
const MenuItemResource kHelpBar[] = {{"&Help", 0, MF_POPUP, kHelpItems}};

const MenuItemResource kFileItems[] = {
    {"&New", 100, 0, {}}, {"&Open", 101, MF_GRAYED, {}}, {nullptr, 0, MF_SEPARATOR, {}}, {"E&xit", 102, 0, {}}};
const MenuItemResource kTwoBar[] = {{"&File", 0, MF_POPUP, kFileItems}, {"&Help", 0, MF_POPUP, kHelpItems}};

const MenuResource kMenus[] = {{{"menu", 0}, kHelpBar}, {{"two", 0}, kTwoBar}};
const ResourceTable kTable = {kMenus, {}, {}, {}};

LRESULT CALLBACK menu_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& table = UserTest::handlers();
    if (auto it = table.find(message); it != table.end()) {
        // A handler that returns an empty optional has only watched the message, which then goes
        // on to DefWindowProc.
        if (std::optional<LRESULT> r = it->second(hwnd, message, wParam, lParam)) return *r;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void register_menu_class(const char* class_name, const char* menu_name) {
    WNDCLASS wc{};
    wc.lpfnWndProc = menu_window_proc;
    // The class must carry the same instance the resources are registered under, since its menu
    // name is looked up there.
    wc.hInstance = kMenuInstance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = menu_name;
    wc.lpszClassName = class_name;
    ASSERT_TRUE(RegisterClass(&wc));
}

}  // namespace

void MenuTest::SetUp() {
    UserTest::SetUp();
    win16::register_resources(kMenuInstance, &kTable);
    register_menu_class("help", "menu");
    register_menu_class("two", "two");
    on(WM_COMMAND, [this](HWND, UINT, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        commands.push_back({wParam, lParam});
        return 0;
    });
}

void MenuTest::TearDown() {
    UserTest::TearDown();
    win16::register_resources(kMenuInstance, nullptr);
}

HWND MenuTest::make_menu_window(const char* class_name) {
    // The null menu handle makes CreateWindow use the menu named by the class.
    HWND w = CreateWindow(class_name, "Menus", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, 300, 200, HWND{},
                          HMENU{}, kMenuInstance, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    pump();
    return w;
}

POINT MenuTest::client_origin(HWND hwnd) {
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return p;
}

std::vector<host::InputEvent> lone_alt() { return {key_down(VK_MENU, true), key_up(VK_MENU)}; }

std::vector<host::InputEvent> alt_letter(WORD letter) {
    // The letter's release still carries the Alt flag because Alt is held until the last event.
    return {key_down(VK_MENU, true), key_down(letter, true), key_up(letter, true), key_up(VK_MENU)};
}

std::vector<host::InputEvent> keys(std::initializer_list<WORD> vks) {
    std::vector<host::InputEvent> events;
    for (WORD vk : vks) {
        events.push_back(key_down(vk));
        events.push_back(key_up(vk));
    }
    return events;
}

std::vector<host::InputEvent> click(int x, int y) { return {button_down(x, y), button_up(x, y)}; }

// The first list is taken by value, so appending to it leaves the caller's list unchanged.
std::vector<host::InputEvent> operator+(std::vector<host::InputEvent> a, const std::vector<host::InputEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace win16::user::testing
