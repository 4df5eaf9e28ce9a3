// WM_PAINT: generated only when nothing is posted and the window is invalid,
// validated by BeginPaint/EndPaint, sent at once by UpdateWindow.
#include "tests/platform/PlatformTest.h"

namespace {

class PaintTest : public PlatformTest {
protected:
    // Dispatches until a WM_PAINT went by; the messages seen, in order.
    std::vector<UINT> MessagesUntilPaint(HWND window)
    {
        std::vector<UINT> seen;
        PumpUntil([&] {
            MSG msg;
            while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
                seen.push_back(msg.message);
                DispatchMessageA(&msg);
                if (msg.message == WM_PAINT)
                    return true;
            }
            return false;
        });
        return seen;
    }
};

TEST_F(PaintTest, PaintComesAfterThePostedMessagesAndBeginPaintValidates)
{
    HWND window = CreateShownWindow();
    InvalidateRect(window, NULL, FALSE);
    PostMessageA(window, WM_APP, 0, 0);
    PostMessageA(window, WM_APP + 1, 0, 0);

    std::vector<UINT> seen = MessagesUntilPaint(window);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(static_cast<UINT>(WM_APP), seen[0]);
    EXPECT_EQ(static_cast<UINT>(WM_APP + 1), seen[1]);
    EXPECT_EQ(static_cast<UINT>(WM_PAINT), seen.back());

    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE)) << "DefWindowProcA validated with BeginPaint/EndPaint";
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, PaintRepeatsUntilTheWindowIsValidated)
{
    HWND window = CreateShownWindow();
    On(WM_PAINT, [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; }); // neither BeginPaint nor ValidateRect
    InvalidateRect(window, NULL, FALSE);

    MSG msg;
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_REMOVE)) << "round " << round;
        DispatchMessageA(&msg);
    }
    ValidateRect(window, NULL);
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_REMOVE));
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
    int before = Count(WM_PAINT);
    UpdateWindow(window);
    EXPECT_EQ(before, Count(WM_PAINT)) << "a valid window gets nothing";

    InvalidateRect(window, NULL, FALSE);
    UpdateWindow(window);
    EXPECT_EQ(before + 1, Count(WM_PAINT)) << "sent straight to the procedure, without a loop";
    EXPECT_FALSE(GetUpdateRect(window, NULL, FALSE));
}

TEST_F(PaintTest, HiddenWindowGetsNoPaint)
{
    HWND window = CreateTestWindow();
    InvalidateRect(window, NULL, FALSE);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

} // namespace
