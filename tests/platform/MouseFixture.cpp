// The double-click class, the capture while held, and the mouse messages of
// a window.
#include "tests/platform/MouseFixture.h"

#include <windowsx.h>

// Registers a second recording class that gets double clicks and sets left-button handlers that
// take and release the capture. The handlers read capturesWhileHeld at each click, so a test can
// change it between cases. MouseMessagesOf turns the log into rows that compare directly with
// those of Mouse and Wheel.
const char* const MouseFixture::doubleClickClassName = "LayerTestDoubleClicks";

void MouseFixture::SetUp()
{
    PlatformTest::SetUp();
    RegisterRecordingClass(doubleClickClassName, CS_OWNDC | CS_DBLCLKS);
    On(WM_LBUTTONDOWN, [this](HWND window, WPARAM, LPARAM) -> LRESULT {
        if (capturesWhileHeld)
            SetCapture(window);
        return 0;
    });
    On(WM_LBUTTONUP, [this](HWND, WPARAM, LPARAM) -> LRESULT {
        if (capturesWhileHeld)
            ReleaseCapture();
        return 0;
    });
}

std::vector<Received> MouseFixture::MouseMessagesOf(HWND window) const
{
    std::vector<Received> seen;
    // Each entry is a copy, so changing its coordinates below leaves the log as it was.
    for (Received entry : recorded.Of(window)) {
        bool mouse = entry.message >= WM_MOUSEFIRST && entry.message <= WM_MOUSEWHEEL;
        if (!mouse && entry.message != WM_CAPTURECHANGED)
            continue;
        if (entry.message == WM_MOUSEWHEEL) {
            POINT point = {GET_X_LPARAM(entry.lParam), GET_Y_LPARAM(entry.lParam)};
            ScreenToClient(window, &point);
            entry.lParam = MAKELPARAM(point.x, point.y);
        }
        // Compared with the last row kept, so a repeated move is found even when left-out messages
        // came in between.
        const Received* last = seen.empty() ? nullptr : &seen.back();
        if (entry.message == WM_MOUSEMOVE && last && last->message == WM_MOUSEMOVE && last->wParam == entry.wParam &&
            last->lParam == entry.lParam)
            continue;
        seen.push_back(entry);
    }
    return seen;
}

ExpectedMessage Mouse(UINT message, WPARAM keys, int x, int y)
{
    return ExpectedMessage{message, posted | wparam | lparam, keys, MAKELPARAM(x, y)};
}

// The delta is the signed high word of wParam: -240 is held as 0xFF10.
ExpectedMessage Wheel(WPARAM keys, int delta, int x, int y)
{
    return Mouse(WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), x, y);
}
