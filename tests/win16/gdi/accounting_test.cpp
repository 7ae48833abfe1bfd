/*
 * Checks the bookkeeping of GDI objects: which handles count as live, when deletion is refused and
 * what happens to handles after they are freed. The tests create objects, select them into a
 * window or memory DC, put the former selection back and delete them, comparing live_objects()
 * along the way. An object has to be out of its DC before it can be deleted, so the order of
 * SelectObject and DeleteObject matters throughout. Some checks expect absolute counts, which
 * holds only while nothing from elsewhere is still alive.
 */
#include "gdi_fixture.h"

using namespace win16::gdi::testing;

namespace {

struct Accounting : ::testing::Test {
    void SetUp() override { use_display(64, 48, win16::display::Depth::TrueColor); }
};

}  // namespace

TEST_F(Accounting, BalancedSequencesLeaveCountsAsTheyWere) {
    const win16::gdi::ObjectCounts before = win16::gdi::live_objects();
    {
        // The inner scope ends the target's life before the final comparison, because its own DC
        // is counted as well.
        SurfaceDc target;
        // The same steps as a full-window fill and a centred bitmap draw.
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
        HGDIOBJ old_brush = SelectObject(target.dc(), brush);
        HGDIOBJ old_pen = SelectObject(target.dc(), pen);
        Rectangle(target.dc(), 0, 0, 33, 25);
        // The old objects go back first; DeleteObject refuses a pen or brush that is still
        // selected.
        SelectObject(target.dc(), old_pen);
        SelectObject(target.dc(), old_brush);
        EXPECT_EQ(win16::gdi::live_objects().brush, before.brush + 1);
        EXPECT_EQ(win16::gdi::live_objects().pen, before.pen + 1);
        EXPECT_TRUE(DeleteObject(pen));
        EXPECT_TRUE(DeleteObject(brush));

        HBITMAP bitmap = CreateCompatibleBitmap(target.dc(), 8, 8);
        HDC memory = CreateCompatibleDC(target.dc());
        // Two more than before: the target's DC and the memory DC.
        EXPECT_EQ(win16::gdi::live_objects().dc, before.dc + 2);
        EXPECT_EQ(win16::gdi::live_objects().bitmap, before.bitmap + 1);
        HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
        BitBlt(target.dc(), 0, 0, 8, 8, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old_bitmap);
        EXPECT_TRUE(DeleteDC(memory));
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    EXPECT_TRUE(same_counts(win16::gdi::live_objects(), before));
}

TEST_F(Accounting, StockObjectsAreNotCountedAndStay) {
    const win16::gdi::ObjectCounts before = win16::gdi::live_objects();
    for (int index : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN,
                      BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_TRUE(stock) << index;
        // The return value is left unchecked; what matters is that the handle still works
        // afterwards and the counts do not move.
        DeleteObject(stock);
        EXPECT_EQ(GetStockObject(index), stock) << index;
        // With no buffer, a result other than 0 shows that the handle still names an object.
        EXPECT_NE(GetObject(stock, 0, nullptr), 0) << index;
    }
    EXPECT_TRUE(same_counts(win16::gdi::live_objects(), before));
    // Index 9 lies in the gap between NULL_PEN (8) and OEM_FIXED_FONT (10) and names no stock
    // object.
    EXPECT_FALSE(GetStockObject(9));
}

TEST_F(Accounting, SelectedObjectsCannotBeDeleted) {
    SurfaceDc target;
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(target.dc(), brush);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(win16::gdi::live_objects().brush, 1u);
    // Selecting another brush releases the first one, so the same DeleteObject call now succeeds.
    SelectObject(target.dc(), GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));

    HDC memory = CreateCompatibleDC(target.dc());
    HBITMAP bitmap = CreateCompatibleBitmap(target.dc(), 4, 4);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    // A bitmap is in one memory DC at a time, and never in a window DC.
    HDC other = CreateCompatibleDC(target.dc());
    EXPECT_FALSE(SelectObject(other, bitmap));
    EXPECT_FALSE(SelectObject(target.dc(), bitmap));
    // Once the memory DC holds its former bitmap again, the other DC may take this one.
    SelectObject(memory, old);
    EXPECT_TRUE(SelectObject(other, bitmap));
    DeleteDC(other);  // lets go of the bitmap without deleting it
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(memory);
    EXPECT_EQ(win16::gdi::live_objects().bitmap, 0u);
}

TEST_F(Accounting, StaleAndForeignHandles) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    // The same colour is used again, so a handle shared or reused for equal brushes would show up
    // here.
    HBRUSH next = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_FALSE(next == brush);  // a freed handle is not handed out again at once
    DeleteObject(next);

    HDC memory = CreateCompatibleDC(HDC());
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
    // A deleted DC is refused both as a target for selection and as a model for a new DC.
    EXPECT_FALSE(SelectObject(memory, GetStockObject(BLACK_PEN)));
    EXPECT_FALSE(CreateCompatibleDC(memory));
    // Window and screen DCs are not deleted with DeleteDC.
    HDC screen = win16::gdi::open_screen_dc();
    EXPECT_FALSE(DeleteDC(screen));
    // Both failed attempts leave the screen DC open, so the matching close below must still
    // succeed and bring the count to 0.
    EXPECT_FALSE(win16::gdi::close_window_dc(SurfaceDc::kWindow, screen));
    EXPECT_TRUE(win16::gdi::close_screen_dc(screen));
    EXPECT_EQ(win16::gdi::live_objects().dc, 0u);
}
