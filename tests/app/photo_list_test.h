// A window session with the settings dialog's photo list alone in a dialog of its own, for
// the code that fills it from the program directory.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <array>

#include "blanking/photo_catalogue.h"
#include "win16/resources.h"
#include "window_test.h"

namespace app_test {

class PhotoListTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        win16::register_resources(instance, &kTable);
        app.h_instance = instance;
        dialog = CreateDialog(instance, "PHOTOS", HWND{}, PHOTOS_BOX);
        ASSERT_TRUE(dialog);
        list = GetDlgItem(dialog, PHOTO_LIST_ID);
        ASSERT_TRUE(list);
    }
    void TearDown() override {
        DestroyWindow(dialog);
        win16::register_resources(instance, nullptr);
        WindowTest::TearDown();
    }

    HINSTANCE instance{HINSTANCE(static_cast<WORD>(0x5151))};
    HWND dialog;
    HWND list;

private:
    // The photo list as the settings dialog has it.
    static constexpr std::array<DialogControlResource, 1> kControls{{
        {PHOTO_LIST_ID, "listbox", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER, 82, 55, 110,
         52, ""},
    }};
    static inline const std::array<DialogResource, 1> kDialogs{{
        {{"PHOTOS", 0},
         WS_POPUP | WS_CAPTION | WS_VISIBLE,
         10,
         10,
         200,
         120,
         "Photos",
         nullptr,
         nullptr,
         nullptr,
         0,
         kControls},
    }};
    static inline const ResourceTable kTable{{}, kDialogs, {}, {}};

    static BOOL CALLBACK PHOTOS_BOX(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }
};

}  // namespace app_test
