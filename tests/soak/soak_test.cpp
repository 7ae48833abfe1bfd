// A short soak of the real program: a few hundred photos in the two cycling modes, over
// broken files, with input at random moments and every wake through the password dialog.
// The seed is new each run and printed; VMR_SOAK_SEED=N plays a run again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "soak_session.h"

namespace soak {
namespace {

std::uint32_t seed_of_this_run() {
    if (const char* given = std::getenv("VMR_SOAK_SEED"); given != nullptr && *given != '\0') {
        return static_cast<std::uint32_t>(std::strtoul(given, nullptr, 10));
    }
    return std::random_device{}();
}

TEST(Soak, ObjectsComeBackMemoryStaysFlatAndNothingIsSaid) {
    SoakOptions options;
    options.photos = 250;
    options.warm_up_photos = 100;
    options.seed = seed_of_this_run();
    const SoakResult result = run_soak(options, VMR_IMJ, VMR_PHOTO_SOURCE);
    const std::string figures = describe(options, result);
    std::printf("%s", figures.c_str());
    EXPECT_TRUE(result.failure.empty()) << figures << "(VMR_SOAK_SEED=" << options.seed << " plays this run again)";
}

}  // namespace
}  // namespace soak
