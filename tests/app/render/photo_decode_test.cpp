/*
 * Tests expand_photo and end_photo_decode against a fake decoder module that the loaded program
 * imports in place of a real one. The fake notes its arguments and the live resources during the
 * call in the global decoder, then fails, stops on request or hands back a DIB handle and a small
 * palette, as the test has scripted. A decode is a pair of calls: expand_photo fills a
 * PhotoDecode, and end_photo_decode gives back the palette block and the procedure instance. The
 * DIB stays with the caller, who frees it with GlobalFree.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "../program_stand_in.h"
#include "../window_test.h"
#include "render/photo_decode.h"
#include "shell/imports.h"
#include "win16/module.h"

namespace {

// What the stand-in decoder saw of its one call, and how it answers.
struct DecoderScript {
    std::int16_t result = 0;
    int abort_calls = 0;  // how often it asks the abort callback, unless told to stop

    int calls = 0;
    std::string path;
    bool handle_was_zero = false;
    // The starting value is deliberately not zero, so the later check for 0 proves that the
    // argument really arrived.
    DWORD reserved = 0xFFFFFFFF;
    bool palette_was_zero = false;
    DWORD flags = 0;
    bool had_abort_proc = false;
    WORD last_abort_answer = 0;
    std::size_t blocks_during_call = 0;
    std::size_t proc_instances_during_call = 0;
    HGLOBAL dib;
};
DecoderScript decoder;

// Notes everything about the call before deciding on the outcome, so failed and stopped decodes
// can be examined as well.
std::int16_t FAKE_IMAGE_EXPAND_MEM(LPCSTR path, HGLOBAL* dib, DWORD reserved, void* palette_block, DWORD flags,
                                   WORD (*abort_proc)()) {
    ++decoder.calls;
    decoder.path = path ? path : "(null)";
    decoder.handle_was_zero = dib && !*dib;
    decoder.reserved = reserved;
    const auto* bytes = static_cast<const BYTE*>(palette_block);
    // Starts as true only if there is a block, and one byte that is not zero turns it false for
    // good; a null block therefore counts as not zeroed.
    decoder.palette_was_zero = bytes != nullptr;
    for (DWORD i = 0; bytes && i < PALETTE_BLOCK_SIZE; ++i) decoder.palette_was_zero &= bytes[i] == 0;
    decoder.flags = flags;
    decoder.had_abort_proc = abort_proc != nullptr;
    decoder.blocks_during_call = win16::live_global_blocks();
    decoder.proc_instances_during_call = win16::live_proc_instances();
    for (int i = 0; i < decoder.abort_calls && abort_proc; ++i) {
        decoder.last_abort_answer = abort_proc();
        // Leaves before the DIB is allocated, so a stopped decode gives the caller nothing to
        // free.
        if (decoder.last_abort_answer) return -10;  // asked to stop
    }
    // Only negative results are failures; the default of 0 goes on and delivers a photo.
    if (decoder.result < 0) return decoder.result;

    // The contents stay zero because these tests compare only the handle and never draw the DIB.
    decoder.dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER) + 8 + 4);
    *dib = decoder.dib;
    auto* palette = static_cast<LOGPALETTE*>(palette_block);
    // Writes straight into the block expand_photo supplied, which is how the palette reaches
    // decode.palette.
    palette->palVersion = 0x300;
    palette->palNumEntries = 2;
    palette->palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
    return decoder.result;
}

const ModuleExport kDecoderExports[] = {{1, "IMAGE_EXPAND_MEM", WIN16_EXPORT_FN(FAKE_IMAGE_EXPAND_MEM)}};
const ModuleExportTable kDecoder{"SORNDEC", kDecoderExports, 1};

class PhotoDecodeTest : public app_test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        decoder = DecoderScript{};
        // The three modules have to be registered before load_program, which is given the
        // program's import table; TearDown goes the other way and unloads the program first.
        win16::register_module(&kDecoder);
        win16::register_module(&app_test::kStandInHook);
        win16::register_module(&app_test::kStandInTransitions);
        std::string error;
        ASSERT_TRUE(win16::load_program(app_test::kTestProgram, &app.h_instance, &error)) << error;
        // Together these two select flags 0x01010002, the value the success test expects.
        app.num_colors = 256;
        app.color_mode = 2020;
        // The baselines are taken after loading, so whatever the program itself holds is not
        // counted against a decode.
        blocks = win16::live_global_blocks();
        proc_instances = win16::live_proc_instances();
    }
    void TearDown() override {
        win16::unload_program();
        win16::unregister_module("SORNDEC");
        win16::unregister_module("VARNOKE");
        win16::unregister_module("DRAVELT");
        WindowTest::TearDown();
    }

    std::size_t blocks = 0;
    std::size_t proc_instances = 0;
};

TEST_F(PhotoDecodeTest, SuccessHandsBackTheDibAndThePalette) {
    PhotoDecode decode;
    ASSERT_TRUE(expand_photo("C:\\VMR\\A.IMJ", FALSE, &decode));
    EXPECT_EQ(decoder.calls, 1);
    EXPECT_EQ(decoder.path, "C:\\VMR\\A.IMJ");
    EXPECT_TRUE(decoder.handle_was_zero);
    EXPECT_EQ(decoder.reserved, 0u);
    EXPECT_TRUE(decoder.palette_was_zero) << "a zero-filled palette block";
    EXPECT_EQ(decoder.flags, 0x01010002u);
    EXPECT_FALSE(decoder.had_abort_proc);
    EXPECT_EQ(decoder.blocks_during_call, blocks + 1) << "the palette block exists during the call";

    EXPECT_EQ(decode.dib, decoder.dib);
    ASSERT_NE(decode.palette, nullptr);
    EXPECT_EQ(decode.palette->palVersion, 0x300);
    EXPECT_EQ(decode.palette->palNumEntries, 2);
    EXPECT_EQ(decode.palette->palPalEntry[0].peGreen, 20);

    end_photo_decode(&decode);
    // Of the two blocks alive after the decode, palette and DIB, ending it frees the first only.
    EXPECT_EQ(win16::live_global_blocks(), blocks + 1) << "only the DIB block is left, for the caller";
    EXPECT_FALSE(GlobalFree(decode.dib));
    EXPECT_EQ(win16::live_global_blocks(), blocks);
}

TEST_F(PhotoDecodeTest, FailureLeavesNothingBehind) {
    decoder.result = -2;
    PhotoDecode decode;
    EXPECT_FALSE(expand_photo("C:\\VMR\\", FALSE, &decode));
    EXPECT_EQ(decoder.calls, 1);
    EXPECT_FALSE(decode.dib);
    // The decode is ended after a failure too, and that must bring both counts back to where they
    // began.
    end_photo_decode(&decode);
    EXPECT_EQ(win16::live_global_blocks(), blocks);
    EXPECT_EQ(win16::live_proc_instances(), proc_instances);
}

TEST_F(PhotoDecodeTest, FlagsFollowTheDisplayAtTheTimeOfTheCall) {
    const struct {
        WORD num_colors;
        std::int16_t color_mode;
        DWORD flags;
    } cases[] = {{16, 2020, 0x01010003}, {256, 2020, 0x01010002}, {0xFFFF, 2020, 0}, {0xFFFF, 2021, 0x01010004}};
    // The settings change between decodes while the program stays loaded, so flags computed once
    // and kept would fail from the second case on.
    for (const auto& c : cases) {
        app.num_colors = c.num_colors;
        app.color_mode = c.color_mode;
        PhotoDecode decode;
        ASSERT_TRUE(expand_photo("C:\\VMR\\A.IMJ", FALSE, &decode));
        EXPECT_EQ(decoder.flags, c.flags) << c.num_colors << " colours, mode " << c.color_mode;
        EXPECT_EQ(app.decode_mode | app.decode_flag_a | app.decode_flag_b, c.flags);
        end_photo_decode(&decode);
        GlobalFree(decode.dib);
    }
    EXPECT_EQ(win16::live_global_blocks(), blocks);
}

// The decoder asks PEEK_INPUT through a procedure instance, which lives until the decode
// ends, after the DIB has been used.
TEST_F(PhotoDecodeTest, WatchingInputLetsTheDecoderAskPeekInput) {
    // With no input queued both questions are answered 0, so the fake goes on to deliver the
    // photo.
    decoder.abort_calls = 2;
    PhotoDecode decode;
    ASSERT_TRUE(expand_photo("C:\\VMR\\A.IMJ", TRUE, &decode));
    EXPECT_TRUE(decoder.had_abort_proc);
    EXPECT_EQ(decoder.proc_instances_during_call, proc_instances + 1);
    EXPECT_EQ(win16::live_proc_instances(), proc_instances + 1);
    EXPECT_EQ(decoder.last_abort_answer, 0) << "no input waiting";
    EXPECT_EQ(app.input_seen, 0);
    end_photo_decode(&decode);
    // The instance outlives expand_photo and goes away only here, so leaving out end_photo_decode
    // would leak one per watched decode.
    EXPECT_EQ(win16::live_proc_instances(), proc_instances);
    GlobalFree(decode.dib);

    // A key after the grace: the callback says stop and the decoder gives up.
    app.wake_since = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "full_screen";
    ASSERT_TRUE(RegisterClass(&wc));
    // The posted key needs a window to belong to. The window is never shown and no loop dispatches
    // the key, so it waits in the queue until the abort callback finds it.
    HWND window = CreateWindow("full_screen", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    ASSERT_TRUE(window);
    ASSERT_TRUE(PostMessage(window, WM_KEYDOWN, VK_SPACE, 0));
    EXPECT_FALSE(expand_photo("C:\\VMR\\A.IMJ", TRUE, &decode));
    // abort_calls is still 2, but the first question already gets 1 and the fake returns -10.
    EXPECT_EQ(decoder.last_abort_answer, 1);
    EXPECT_EQ(app.input_seen, 1);
    end_photo_decode(&decode);
    EXPECT_EQ(win16::live_global_blocks(), blocks);
    EXPECT_EQ(win16::live_proc_instances(), proc_instances);
    DestroyWindow(window);
}

}  // namespace
