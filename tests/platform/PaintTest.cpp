// WM_PAINT: generated only when nothing is posted and the window is invalid,
// validated by BeginPaint/EndPaint, sent at once by UpdateWindow; the
// messages around it compared as sequences.
#include "tests/platform/PlatformTest.h"

namespace {

// Invalidates recording windows and checks when WM_PAINT reaches their procedure and how often.
// The tests that compare whole sequences clear `recorded` once the window exists, because creating
// and showing it has already been recorded. PumpUntilPaint leaves the order to the queue, while a
// peek filtered to WM_PAINT asks whether one is due at all. The update region decides each result:
// WM_PAINT keeps coming until it is emptied.
class PaintTest : public PlatformTest {
protected:
    // Dispatches the window's messages until a WM_PAINT went by.
    bool PumpUntilPaint(HWND window)
    {
        // PumpUntil runs this check once before it waits, so messages already queued are
        // dispatched here. It returns true only after the WM_PAINT was dispatched, so the
        // procedure has recorded it by then.
        return PumpUntil([&] {
            MSG msg;
            while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
                recorded.Dispatch(msg);
                if (msg.message == WM_PAINT)
                    return true;
            }
            return false;
        });
    }
};

TEST_F(PaintTest, PaintComesAfterThePostedMessagesAndBeginPaintValidates)
{
    HWND window = CreateShownWindow();
    InvalidateRect(window, NULL, FALSE);
    // Posted after the invalidation, yet expected before WM_PAINT, so the result cannot come from
    // the order of the calls.
    PostMessageA(window, WM_APP, 0, 0);
    PostMessageA(window, WM_APP + 1, 0, 0);
    recorded.Clear();

    ASSERT_TRUE(PumpUntilPaint(window));
    const MessageSequence postedThenPaint = {{WM_APP, posted}, {WM_APP + 1, posted}, {WM_PAINT, posted}};
    EXPECT_SEQUENCE(postedThenPaint, recorded.Of(window));

    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "DefWindowProcA validated with BeginPaint/EndPaint";
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, PaintRepeatsUntilTheWindowIsValidated)
{
    HWND window = CreateShownWindow();
    On(WM_PAINT, [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; }); // neither BeginPaint nor ValidateRect
    InvalidateRect(window, NULL, FALSE);
    recorded.Clear();

    MSG msg;
    for (int round = 0; round < 3; ++round) {
        // PM_REMOVE does not take a WM_PAINT away while the update region is not empty, so each of
        // the three rounds finds one.
        ASSERT_TRUE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_REMOVE)) << "round " << round;
        recorded.Dispatch(msg);
    }
    ValidateRect(window, NULL);
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_REMOVE));
    const MessageSequence threePaints = {{WM_PAINT, posted}, {WM_PAINT, posted}, {WM_PAINT, posted}};
    EXPECT_SEQUENCE(threePaints, recorded.Of(window));
}

TEST_F(PaintTest, BeginPaintReportsTheInvalidRectangle)
{
    HWND window = CreateShownWindow();
    RECT invalid = {10, 12, 30, 40};
    InvalidateRect(window, &invalid, FALSE);
    ASSERT_TRUE(GetUpdateRect(window, NULL, FALSE));

    PAINTSTRUCT paint = {};
    HDC dc = BeginPaint(window, &paint);
    EXPECT_TRUE(dc);
    // The reported rectangle has to contain the invalid one but may be larger, so each edge is a
    // bound: left 8 would pass, left 11 would not.
    EXPECT_LE(paint.rcPaint.left, 10);
    EXPECT_LE(paint.rcPaint.top, 12);
    EXPECT_GE(paint.rcPaint.right, 30);
    EXPECT_GE(paint.rcPaint.bottom, 40);
    EndPaint(window, &paint);
    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE));
}

TEST_F(PaintTest, UpdateWindowSendsPaintOnlyWhenInvalid)
{
    HWND window = CreateShownWindow();
    recorded.Clear();
    UpdateWindow(window);
    const MessageSequence nothing = {};
    EXPECT_SEQUENCE(nothing, recorded.Of(window)) << "a valid window gets nothing";

    InvalidateRect(window, NULL, FALSE);
    UpdateWindow(window);
    const MessageSequence paintSent = {{WM_PAINT, sent}};
    EXPECT_SEQUENCE(paintSent, recorded.Of(window)) << "sent straight to the procedure, without a loop";
    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE));
}

TEST_F(PaintTest, HiddenWindowGetsNoPaint)
{
    // The default style has no WS_VISIBLE and ShowWindow is not called, so the window stays
    // hidden.
    HWND window = CreateTestWindow();
    InvalidateRect(window, NULL, FALSE);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

} // namespace
