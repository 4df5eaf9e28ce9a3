// SetTimer and KillTimer: WM_TIMER with the timer's identifier (also all bits
// set), generated when due and never ahead of posted messages, one at a time;
// the messages compared as whole sequences.
#include "tests/platform/PlatformTest.h"

namespace {

class TimerTest : public PlatformTest { };

TEST_F(TimerTest, TimerPostsTimerMessagesWithItsIdentifier)
{
    HWND window = CreateTestWindow();
    const UINT_PTR identifiers[] = {1, 77, ~static_cast<UINT_PTR>(0)};
    for (UINT_PTR id : identifiers) {
        recorded.Clear();
        EXPECT_NE(0u, SetTimer(window, id, 10, NULL)) << "id " << id;
        ASSERT_TRUE(PumpUntil([&] { return recorded.Count(WM_TIMER) > 0; })) << "id " << id;
        // The message of a timer without a procedure: lParam is null.
        const MessageSequence tick = {{WM_TIMER, posted | wparam | lparam, id, 0}};
        EXPECT_SEQUENCE(tick, recorded.Of(window)) << "id " << id;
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

    recorded.Clear();
    // Taken as they come, with no period of the timer in between.
    for (int take = 0; take < 2 && PeekMessageA(&msg, window, 0, 0, PM_REMOVE); ++take)
        recorded.Taken(msg);
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) << "one WM_TIMER, not one per period";
    const MessageSequence postedThenTimer = {{WM_APP, posted}, {WM_TIMER, posted | wparam, 5}};
    EXPECT_SEQUENCE(postedThenTimer, recorded.All()) << "posted before generated";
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
