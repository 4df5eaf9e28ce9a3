// The layer's own swap pacing: where the X server has no swap control,
// SwapBuffers waits the screen's refresh period times the interval.
// Linux only: under Xvfb nothing paces Wine's swaps, so there is no pace to time.
#include "tests/platform/WglTest.h"

namespace {

class SwapPacingTest : public WglTest { };

TEST_F(SwapPacingTest, IntervalPacesTheSwaps)
{
    Prepare(true);
    ASSERT_TRUE(wglMakeCurrent(dc, context));
    auto setInterval = Extension<SwapIntervalFunction>("wglSwapIntervalEXT");
    ASSERT_TRUE(setInterval);

    double perSwap[3] = {};
    for (int interval = 0; interval <= 2; ++interval) {
        ASSERT_TRUE(setInterval(interval));
        perSwap[interval] = SecondsPerSwap(12);
    }
    EXPECT_LT(perSwap[0] * 2, perSwap[1]) << "interval 0 does not wait for the refresh";
    EXPECT_GT(perSwap[2] / perSwap[1], 1.5) << "interval 2 takes two refresh periods";
    EXPECT_LT(perSwap[2] / perSwap[1], 2.6);
}

} // namespace
