// Rows handed to a helper as they arrive must each be worked on once, in order, by one
// thread at a time, whether the helper is busy or asleep when the last rows come, and
// whether the decode finishes or stops half-way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "row_pipeline.h"

namespace sorndec {
namespace {

TEST(RowPipeline, EveryRowOnceInOrderByOneThreadAtATime) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 200; ++trial) {
        const unsigned height = 1 + random() % 700;
        const bool threaded = trial % 5 != 0;
        const bool finishes = trial % 7 != 0;  // otherwise stopped half-way, as on an abort
        std::vector<int> times_seen(height, 0);
        std::atomic<int> inside{0};
        std::atomic<bool> overlapped{false};
        std::atomic<bool> out_of_order{false};
        std::uint32_t next = 0;
        unsigned published = 0;
        {
            RowPipeline pipeline(
                [&](std::uint32_t first, unsigned count) {
                    if (inside.fetch_add(1) != 0) overlapped = true;
                    if (first != next) out_of_order = true;
                    for (unsigned i = 0; i < count; ++i) times_seen[first + i]++;
                    next = first + count;
                    inside.fetch_sub(1);
                },
                32, threaded);
            const unsigned stop_at = finishes ? height : height / 2;
            while (published < stop_at) {
                published = std::min(stop_at, published + 16);
                pipeline.publish(published);
                // Now and then the decoder is slow, and the helper catches up and sleeps.
                if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
            }
            if (finishes) pipeline.finish();
        }
        ASSERT_FALSE(overlapped) << "trial " << trial;
        ASSERT_FALSE(out_of_order) << "trial " << trial;
        for (unsigned y = 0; y < height; ++y) {
            // A stopped pipeline may leave rows undone; it never does one twice, nor one
            // that was not handed over.
            const int most = y < published ? 1 : 0;
            const int least = finishes ? 1 : 0;
            ASSERT_GE(times_seen[y], least) << "trial " << trial << ", row " << y;
            ASSERT_LE(times_seen[y], most) << "trial " << trial << ", row " << y;
        }
    }
}

}  // namespace
}  // namespace sorndec
