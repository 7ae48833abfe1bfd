// The abort callback: asked again and again while a photo expands, in every phase, with the
// host's poll point before each call; its first non-zero answer ends the call cleanly.
#include <gtest/gtest.h>

#include "parallel_strips.h"
#include "photo_dir.h"
#include "test_photos.h"
#include "win16/host.h"
#include "win16/runtime.h"

namespace sorndec_test {
namespace {

int calls = 0;
int answer_after = 0;  // answer non-zero on this call (counted from 1); 0 never
int calls_after_stop = 0;

WORD counting_callback() {
    ++calls;
    if (answer_after != 0 && calls > answer_after) ++calls_after_stop;
    return (answer_after != 0 && calls >= answer_after) ? 1 : 0;
}

class CountingHost final : public win16::host::Host {
public:
    void wait(std::optional<DWORD>) override {}
    void poll(win16::host::PollPoint point) override {
        if (point == win16::host::PollPoint::Decode) ++decode_polls;
    }
    void sleep(DWORD) override {}
    void present() override {}
    int decode_polls = 0;
};

constexpr DWORD kModes[] = {0x00000000, 0x01010002, 0x01010003, 0x01010004, 0x00010002};

// With helper threads and without: the calls and the stop must not depend on them.
class AbortCallback : public PhotoDir, public ::testing::WithParamInterface<sorndec::HelperPolicy> {
protected:
    void SetUp() override {
        PhotoDir::SetUp();
        const RgbImage photo = synthetic_photo(512, 384);
        write("BASE.IMJ", encode_jpeg(photo));
        write("PROG.IMJ", encode_jpeg(photo, {.quality = 90, .progressive = true}));
        calls = 0;
        answer_after = 0;
        calls_after_stop = 0;
        sorndec::set_helper_policy(GetParam());
    }
    void TearDown() override {
        sorndec::set_helper_policy(sorndec::HelperPolicy::WhenCoresAreSpare);
        win16::host::install(nullptr);
        PhotoDir::TearDown();
    }
};

TEST_P(AbortCallback, IsCalledRepeatedlyWithTheHostPolledBeforeEachCall) {
    CountingHost host;
    win16::host::install(&host);
    for (const char* name : {"BASE.IMJ", "PROG.IMJ"}) {
        for (DWORD flags : kModes) {
            calls = 0;
            host.decode_polls = 0;
            const Expanded dib = expand(name, flags, counting_callback);
            ASSERT_GE(dib.result, 0) << name << " " << flags;
            // 196,608 pixels: several calls in decoding alone, more while colours are mapped.
            EXPECT_GE(calls, 3) << name << " " << flags;
            EXPECT_EQ(host.decode_polls, calls) << name << " " << flags;
        }
    }
}

TEST_P(AbortCallback, FirstNonZeroAnswerStopsWithNothingLeft) {
    // First calls (before and while decoding) and later ones (while quantising and mapping).
    for (const char* name : {"BASE.IMJ", "PROG.IMJ"}) {
        for (DWORD flags : kModes) {
            calls = 0;
            const Expanded full = expand(name, flags, counting_callback);
            ASSERT_GE(full.result, 0);
            const int total = calls;
            for (int n : {1, 2, total / 2, total}) {
                calls = 0;
                answer_after = n;
                calls_after_stop = 0;
                const Expanded dib = expand(name, flags, counting_callback);
                EXPECT_EQ(dib.result, SORNDEC_ERR_ABORTED) << name << " " << flags << " after " << n;
                EXPECT_EQ(calls, n) << "the callback was asked again after it said stop";
                EXPECT_EQ(dib.palette_version(), 0);
                answer_after = 0;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(HelperThreads, AbortCallback,
                         ::testing::Values(sorndec::HelperPolicy::Always, sorndec::HelperPolicy::Never),
                         [](const ::testing::TestParamInfo<sorndec::HelperPolicy>& info) {
                             return info.param == sorndec::HelperPolicy::Always ? "Helpers" : "CallerOnly";
                         });

}  // namespace
}  // namespace sorndec_test
