// SetTimer and KillTimer: WM_TIMER with the timer's identifier (also all bits
// set), generated when due and never ahead of posted messages, one at a time.
#include "tests/platform/PlatformTest.h"

namespace {

class TimerTest : public PlatformTest { };

TEST_F(TimerTest, TimerPostsTimerMessagesWithItsIdentifier)
{
    HWND window = CreateTestWindow();
    const UINT_PTR identifiers[] = {1, 77, ~static_cast<UINT_PTR>(0)};
    for (UINT_PTR id : identifiers) {
        received.clear();
        EXPECT_NE(0u, SetTimer(window, id, 10, NULL)) << "id " << id;
        bool fired = PumpUntil([&] {
            for (const Received& entry : received)
                if (entry.message == WM_TIMER)
                    return true;
            return false;
        });
        ASSERT_TRUE(fired) << "id " << id;
        for (const Received& entry : received) {
            if (entry.message == WM_TIMER) {
                EXPECT_EQ(id, entry.wParam) << "id " << id;
            }
        }
        EXPECT_TRUE(KillTimer(window, id)) << "id " << id;
        EXPECT_FALSE(KillTimer(window, id)) << "killed already";
    }
}

TEST_F(TimerTest, DueTimerWaitsBehindPostedMessagesAndDoesNotPileUp)
{
    HWND window = CreateTestWindow();
    SetTimer(window, 5, 10, NULL);
    // Let the timer fall due several times over without taking anything.
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < 80)
        PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_NOREMOVE);
    PostMessageA(window, WM_APP, 0, 0);

    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_APP), msg.message) << "posted before generated";
    ASSERT_TRUE(PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(5u, msg.wParam);
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) << "one WM_TIMER, not one per period";
    KillTimer(window, 5);
}

UINT_PTR procedureTimer = 0;
int procedureCalls = 0;

void CALLBACK CountTick(HWND window, UINT message, UINT_PTR id, DWORD)
{
    if (window == NULL && message == WM_TIMER && id == procedureTimer)
        ++procedureCalls;
}

TEST_F(TimerTest, ThreadTimerCallsItsProcedureThroughDispatch)
{
    procedureCalls = 0;
    procedureTimer = SetTimer(NULL, 0, 10, CountTick);
    ASSERT_NE(0u, procedureTimer);
    EXPECT_TRUE(PumpUntil([] { return procedureCalls > 0; }));
    EXPECT_TRUE(KillTimer(NULL, procedureTimer));
}

} // namespace
