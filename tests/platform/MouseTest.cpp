// The mouse: the messages that SendInput's moves, clicks, drags and wheel
// turns make, compared as sequences. Client coordinates and MK_ flags; no
// messages from outside the client area unless the window holds the
// capture; double clicks only for classes with CS_DBLCLKS; the capture calls
// with WM_CAPTURECHANGED; the buttons in GetKeyState.
#include "tests/platform/MouseFixture.h"

#include <windowsx.h>

#include <vector>

namespace {

// Makes mouse input with SendInput and compares the messages that the windows received. A table
// pairs steps with expected rows; Perform carries out one step and then waits until its input has
// arrived, so the steps of a case cannot run into each other. The cursor is parked before each
// test and between table rows, which lets a case begin from outside the windows. The other tests
// cover the capture calls, clicks redirected by the capture, and the button in the key state. They
// share the log and the capture flag of the fixture.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// The lParam names the window that gains the capture, and is 0 when it is released to none. The
// message is sent from inside ReleaseCapture, so it does not pass through the queue.
const ExpectedMessage captureReleased = {WM_CAPTURECHANGED, sent | wparam | lparam, 0, 0};

// What a step does, each in one SendInput call.
enum class Act {
    MoveTo,
    Press,
    Release,
    Click,
    DoubleClick,
    RightClick,
    RightDoubleClick,
    Wheel,
    HoldShift,
    LetGoShift
};

// Other acts leave both numbers at 0, as in {Act::Press}; buttons act wherever the cursor is.
struct Step {
    Act act;
    int x = 0; // client coordinates for MoveTo; the delta for Wheel
    int y = 0;
};

Step MoveTo(int x, int y) { return Step{Act::MoveTo, x, y}; }

// Steps and expected rows are written for the client origin; the test shifts both by the same
// amount before use.
struct MouseCase {
    const char* name;
    bool doubleClicks;      // the window's class has CS_DBLCLKS
    bool capturesWhileHeld; // SetCapture in WM_LBUTTONDOWN, ReleaseCapture in WM_LBUTTONUP
    std::vector<Step> steps;
    MessageSequence expected;
};

// The position stays 0, which button and wheel events do not use. With the absolute move flags and
// nothing further set, it is the top left corner of the screen.
INPUT MouseInput(DWORD flags, DWORD data = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    return input;
}

// An absolute position a quarter pixel into the wanted pixel, so that
// rounding down and rounding to nearest both land on it.
LONG Normalized(LONG pixel, int extent)
{
    // On a screen 1920 wide, pixel 50 gives 201 * 65536 / 7680 = 1715, and 1715 * 1920 / 65536 is
    // about 50.2, which is pixel 50 either way. The 64-bit product matters from pixel 8192 on,
    // where 32 bits would overflow.
    return static_cast<LONG>((static_cast<long long>(4 * pixel + 1) * 65536) / (4LL * extent));
}

// One call puts the whole batch in without other input between its events. A count below the size
// means that some input was not inserted. The assertion returns from this helper only; the test
// goes on, marked as failed.
void SendMouse(std::vector<INPUT> inputs)
{
    ASSERT_EQ(inputs.size(), SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)));
}

class MouseTest : public MouseFixture {
protected:
    void SetUp() override
    {
        MouseFixture::SetUp();
        Park();
    }

    // Capture and held keys outlive a test that stops halfway, so both are let go here.
    // GetKeyState is negative while the key is down.
    void TearDown() override
    {
        ReleaseCapture();
        if (GetKeyState(VK_SHIFT) < 0)
            ReleaseKey(VK_SHIFT);
        MouseFixture::TearDown();
    }

    // The windows are 240 wide, so one at x = 40 ends at 280 and leaves room for a second at 340.
    // Showing and activating are pumped through before the return, which keeps their messages
    // ahead of a later Clear. A failed creation comes back as null for the caller to check.
    HWND CreateMouseWindow(bool doubleClicks, int x = 40)
    {
        const char* windowClass = doubleClicks ? doubleClickClassName : className;
        HWND window = CreateWindowExA(0, windowClass, "Mouse test", WS_OVERLAPPEDWINDOW, x, 40, 240, 180, NULL, NULL,
                                      GetModuleHandleA(NULL), NULL);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        SetForegroundWindow(window);
        PumpPending();
        return window;
    }

    // The cursor to the screen's corner, away from every test window; no
    // window gets a message from that.
    void Park() { SendMouse({MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE)}); }

    // Goes from client to screen pixels, then to the 0 to 65535 scale that absolute input uses
    // across the primary screen.
    void MoveToClient(HWND window, int x, int y)
    {
        POINT point = {x, y};
        ClientToScreen(window, &point);
        INPUT input = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
        input.mi.dx = Normalized(point.x, GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = Normalized(point.y, GetSystemMetrics(SM_CYSCREEN));
        SendMouse({input});
    }

    // Carries out one step and returns when its messages are in the log. `window` matters to
    // MoveTo alone; the other acts go to whatever window the cursor, capture or focus selects.
    void Perform(HWND window, const Step& step)
    {
        const INPUT leftDown = MouseInput(MOUSEEVENTF_LEFTDOWN), leftUp = MouseInput(MOUSEEVENTF_LEFTUP);
        const INPUT rightDown = MouseInput(MOUSEEVENTF_RIGHTDOWN), rightUp = MouseInput(MOUSEEVENTF_RIGHTUP);
        switch (step.act) {
        case Act::MoveTo:
            MoveToClient(window, step.x, step.y);
            break;
        case Act::Press:
            SendMouse({leftDown});
            break;
        case Act::Release:
            SendMouse({leftUp});
            break;
        case Act::Click:
            SendMouse({leftDown, leftUp});
            break;
        case Act::DoubleClick:
            // All four events go in one call, so the two presses come well within the double-click
            // time.
            SendMouse({leftDown, leftUp, leftDown, leftUp});
            break;
        case Act::RightClick:
            SendMouse({rightDown, rightUp});
            break;
        case Act::RightDoubleClick:
            SendMouse({rightDown, rightUp, rightDown, rightUp});
            break;
        case Act::Wheel:
            // The cast keeps the bits of a negative delta, which Windows reads back as signed.
            SendMouse({MouseInput(MOUSEEVENTF_WHEEL, static_cast<DWORD>(step.x))});
            break;
        case Act::HoldShift:
            HoldKey(VK_SHIFT);
            break;
        case Act::LetGoShift:
            ReleaseKey(VK_SHIFT);
            break;
        }
        Settle();
    }

    // Input arrives in the order it was made: once a key pressed after the
    // step has come, everything the step made has come before it.
    void Settle()
    {
        // Counted beforehand because the log may still hold the F9 of earlier steps; only a
        // further key-up shows that this step is through. The key goes to the window with the
        // focus, so one of the recording windows must have it.
        int before = KeyUps(VK_F9);
        PressKey(VK_F9);
        ASSERT_TRUE(PumpUntil([&] { return KeyUps(VK_F9) > before; })) << "the input did not arrive";
    }

    // Looks through the messages of all windows, so it does not matter which test window has the
    // focus.
    int KeyUps(WPARAM key) const
    {
        int count = 0;
        for (const Received& entry : recorded.All())
            if (entry.message == WM_KEYUP && entry.wParam == key)
                ++count;
        return count;
    }
};

// Without capture, the move to x = -15 and the release there bring no row, and the next move
// inside has no MK_LBUTTON. With capture both arrive, and WM_CAPTURECHANGED follows the button-up
// because the handler releases there. In a CS_DBLCLKS class the second press arrives as
// WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, and a third press is a plain one again. The keys of
// the Shift case show only as MK_SHIFT, since MouseMessagesOf leaves key messages out.
const MouseCase mouseCases[] = {
    {"a click",
     false,
     false,
     {MoveTo(10, 20), {Act::Press}, {Act::Release}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20)}},
    {"a drag inside the client area",
     false,
     false,
     {MoveTo(10, 20), {Act::Press}, MoveTo(40, 30), {Act::Release}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20),
      Mouse(WM_MOUSEMOVE, MK_LBUTTON, 40, 30), Mouse(WM_LBUTTONUP, 0, 40, 30)}},
    {"a drag out of the client area, without capture",
     false,
     false,
     {MoveTo(10, 20), {Act::Press}, MoveTo(-15, 30), {Act::Release}, MoveTo(12, 22)},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_MOUSEMOVE, 0, 12, 22)}},
    {"a drag out of the client area, with capture",
     false,
     true,
     {MoveTo(10, 20), {Act::Press}, MoveTo(-15, 30), {Act::Release}, MoveTo(12, 22)},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20),
      Mouse(WM_MOUSEMOVE, MK_LBUTTON, -15, 30), Mouse(WM_LBUTTONUP, 0, -15, 30), captureReleased,
      Mouse(WM_MOUSEMOVE, 0, 12, 22)}},
    {"a double click, class without CS_DBLCLKS",
     false,
     false,
     {MoveTo(10, 20), {Act::DoubleClick}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20),
      Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20)}},
    {"a double click, class with CS_DBLCLKS",
     true,
     false,
     {MoveTo(10, 20), {Act::DoubleClick}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20),
      Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20)}},
    {"a third click after a double click",
     true,
     false,
     {MoveTo(10, 20), {Act::DoubleClick}, {Act::Click}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20),
      Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20),
      Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20)}},
    {"two clicks apart",
     true,
     false,
     {MoveTo(10, 20), {Act::Click}, MoveTo(30, 20), {Act::Click}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20),
      Mouse(WM_MOUSEMOVE, 0, 30, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 20), Mouse(WM_LBUTTONUP, 0, 30, 20)}},
    {"a right double click",
     true,
     false,
     {MoveTo(10, 20), {Act::RightDoubleClick}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_RBUTTONDOWN, MK_RBUTTON, 10, 20), Mouse(WM_RBUTTONUP, 0, 10, 20),
      Mouse(WM_RBUTTONDBLCLK, MK_RBUTTON, 10, 20), Mouse(WM_RBUTTONUP, 0, 10, 20)}},
    {"a left click and a right click",
     true,
     false,
     {MoveTo(10, 20), {Act::Click}, {Act::RightClick}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Mouse(WM_LBUTTONUP, 0, 10, 20),
      Mouse(WM_RBUTTONDOWN, MK_RBUTTON, 10, 20), Mouse(WM_RBUTTONUP, 0, 10, 20)}},
    {"a right click with the left button held",
     false,
     false,
     {MoveTo(10, 20), {Act::Press}, {Act::RightClick}, {Act::Release}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20),
      Mouse(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 10, 20), Mouse(WM_RBUTTONUP, MK_LBUTTON, 10, 20),
      Mouse(WM_LBUTTONUP, 0, 10, 20)}},
    {"a click with Shift held",
     false,
     false,
     {{Act::HoldShift}, MoveTo(10, 20), {Act::Click}, {Act::LetGoShift}},
     {Mouse(WM_MOUSEMOVE, MK_SHIFT, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 10, 20),
      Mouse(WM_LBUTTONUP, MK_SHIFT, 10, 20)}},
    {"the wheel",
     false,
     false,
     {MoveTo(10, 20), {Act::Wheel, WHEEL_DELTA}, {Act::Wheel, -2 * WHEEL_DELTA}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Wheel(0, WHEEL_DELTA, 10, 20), Wheel(0, -2 * WHEEL_DELTA, 10, 20)}},
    {"the wheel with the left button held",
     false,
     false,
     {MoveTo(10, 20), {Act::Press}, {Act::Wheel, WHEEL_DELTA}, {Act::Release}},
     {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20), Wheel(MK_LBUTTON, WHEEL_DELTA, 10, 20),
      Mouse(WM_LBUTTONUP, 0, 10, 20)}},
};

// Each case works at its own place, so that its first click cannot make a
// double click with the last click of the case before.
Step Shifted(Step step, POINT origin)
{
    // Other acts must stay as they are: for Wheel, x is the delta and not a place.
    if (step.act == Act::MoveTo) {
        step.x += origin.x;
        step.y += origin.y;
    }
    return step;
}

ExpectedMessage Shifted(ExpectedMessage row, POINT origin)
{
    // The lParam of WM_CAPTURECHANGED is a window handle, not a point.
    if (row.message != WM_CAPTURECHANGED)
        row.lParam = At(GET_X_LPARAM(row.lParam) + origin.x, GET_Y_LPARAM(row.lParam) + origin.y);
    return row;
}

TEST_F(MouseTest, InputMakesTheMouseMessagesOfWin32)
{
    HWND plain = CreateMouseWindow(false, 40);
    HWND doubleClicks = CreateMouseWindow(true, 340);
    ASSERT_TRUE(plain && doubleClicks);
    LONG offset = 0;
    for (const MouseCase& mouseCase : mouseCases) {
        SCOPED_TRACE(mouseCase.name);
        // The origin moves 7 pixels down for each case, more than the usual double-click distance.
        // The fourteenth case starts at 91 and clicks at y = 111, still inside a window 180 high;
        // further cases use up that room.
        const POINT origin = {0, offset};
        offset += 7;
        capturesWhileHeld = mouseCase.capturesWhileHeld;
        HWND window = mouseCase.doubleClicks ? doubleClicks : plain;
        // Under Wine, a click that activates a window takes the key state
        // from the X server, where keybd_event's Shift is not down.
        SetForegroundWindow(window);
        PumpPending();
        // Cleared after the pump, so that the messages of activation are no part of the case.
        recorded.Clear();
        for (const Step& step : mouseCase.steps)
            Perform(window, Shifted(step, origin));
        // Shifted like the steps: in the second case, with its origin at y = 7, both the press and
        // its row are at (10, 27).
        MessageSequence expected;
        for (const ExpectedMessage& row : mouseCase.expected)
            expected.push_back(Shifted(row, origin));
        EXPECT_SEQUENCE(expected, MouseMessagesOf(window));
        // No case may leave the capture set, or it would draw the input of the next one to this
        // window.
        EXPECT_EQ(NULL, GetCapture());
        Park();
    }
}

TEST_F(MouseTest, CaptureTakesTheClicksOverAnotherWindow)
{
    HWND left = CreateMouseWindow(false, 40);
    HWND right = CreateMouseWindow(false, 340);
    ASSERT_TRUE(left && right);
    // The same screen point in the left window's coordinates. Both windows have one size and style
    // and are created 300 pixels apart, so (10, 20) in the right one is (310, 20) here.
    POINT inLeft = {10, 20};
    ClientToScreen(right, &inLeft);
    ScreenToClient(left, &inLeft);
    const MessageSequence clickAt1020 = {Mouse(WM_MOUSEMOVE, 0, 10, 20), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 20),
                                         Mouse(WM_LBUTTONUP, 0, 10, 20)};
    const MessageSequence clickInLeft = {Mouse(WM_MOUSEMOVE, 0, inLeft.x, inLeft.y),
                                         Mouse(WM_LBUTTONDOWN, MK_LBUTTON, inLeft.x, inLeft.y),
                                         Mouse(WM_LBUTTONUP, 0, inLeft.x, inLeft.y)};
    const struct {
        // The window that holds the capture during the click, or null for none. Both rows click on
        // the same point over the right window; only the receiver and its coordinates differ.
        HWND capture;
        MessageSequence left;
        MessageSequence right;
    } cases[] = {
        {NULL, {}, clickAt1020},
        {left, clickInLeft, {}},
    };
    for (const auto& captureCase : cases) {
        SCOPED_TRACE(captureCase.capture ? "left window holds the capture" : "no capture");
        if (captureCase.capture)
            SetCapture(captureCase.capture);
        recorded.Clear();
        Perform(right, MoveTo(10, 20));
        Perform(right, {Act::Click});
        EXPECT_SEQUENCE(captureCase.left, MouseMessagesOf(left));
        EXPECT_SEQUENCE(captureCase.right, MouseMessagesOf(right));
        // The capture was set by the test and the button-up does not end it, as capturesWhileHeld
        // is off.
        ReleaseCapture();
        Park();
    }
}

TEST_F(MouseTest, CaptureCallsAndCaptureChanged)
{
    HWND first = CreateMouseWindow(false, 40);
    HWND second = CreateMouseWindow(false, 340);
    ASSERT_TRUE(first && second);
    // The message goes to the window that loses the capture and names the one that gains it. A
    // window that takes the capture again gets it with its own handle.
    const ExpectedMessage toFirst = {WM_CAPTURECHANGED, sent | wparam | lparam, 0, reinterpret_cast<LPARAM>(first)};
    const ExpectedMessage toSecond = {WM_CAPTURECHANGED, sent | wparam | lparam, 0, reinterpret_cast<LPARAM>(second)};
    // The rows run in order, and each starts from the capture that the one before left. So the
    // first window hears of the third row, and the second window of the release after it.
    const struct {
        const char* name;
        HWND set; // SetCapture on it, or ReleaseCapture when null
        // The previous holder as SetCapture returns it; not read in the rows that release.
        HWND returned;
        HWND captureAfter;
        MessageSequence first;
        MessageSequence second;
    } cases[] = {
        {"capture by the first window", first, NULL, first, {}, {}},
        {"the first window takes it again", first, first, first, {toFirst}, {}},
        {"capture moves to the second window", second, first, second, {toSecond}, {}},
        {"the capture is released", NULL, NULL, NULL, {}, {captureReleased}},
        {"a release without capture", NULL, NULL, NULL, {}, {}},
    };
    for (const auto& captureCase : cases) {
        SCOPED_TRACE(captureCase.name);
        recorded.Clear();
        if (captureCase.set)
            EXPECT_EQ(captureCase.returned, SetCapture(captureCase.set));
        else
            EXPECT_TRUE(ReleaseCapture());
        // No waiting is needed, since WM_CAPTURECHANGED is sent from inside the calls and is in
        // the log when they return.
        EXPECT_EQ(captureCase.captureAfter, GetCapture());
        EXPECT_SEQUENCE(captureCase.first, MouseMessagesOf(first));
        EXPECT_SEQUENCE(captureCase.second, MouseMessagesOf(second));
    }
}

TEST_F(MouseTest, DestroyingTheCaptureWindowEndsTheCapture)
{
    HWND window = CreateMouseWindow(false);
    SetCapture(window);
    ASSERT_EQ(window, GetCapture());
    DestroyWindow(window);
    EXPECT_EQ(NULL, GetCapture());
}

TEST_F(MouseTest, ButtonIsDownInTheKeyStateWhileItsMessagesSaySo)
{
    HWND window = CreateMouseWindow(false);
    std::vector<bool> downInKeyState;
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP})
        On(message, [&](HWND, WPARAM, LPARAM) -> LRESULT {
            // GetKeyState follows the messages that the thread has taken, not the device. Click
            // puts the press and the release in together, so the button may already be up when the
            // press is handled, and it must still read as down there.
            downInKeyState.push_back(GetKeyState(VK_LBUTTON) < 0);
            return 0;
        });
    Perform(window, MoveTo(10, 20));
    Perform(window, {Act::Click});
    // Comparing the whole vector also shows that each handler ran exactly once, the press first.
    EXPECT_EQ((std::vector<bool>{true, false}), downInKeyState);
}

} // namespace
