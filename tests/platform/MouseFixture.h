// The fixture of the mouse tests: a window class with double clicks beside
// the test class, the capture taken while the left button is held when a
// case asks for it, and a window's mouse messages as a sequence.
#pragma once

#include "tests/platform/PlatformTest.h"

class MouseFixture : public PlatformTest {
protected:
    static const char* const doubleClickClassName;
    // SetCapture in WM_LBUTTONDOWN, ReleaseCapture in WM_LBUTTONUP.
    bool capturesWhileHeld = false;

    void SetUp() override;

    // The window's mouse messages and WM_CAPTURECHANGED, in order. The rest
    // are no part of a mouse case: the key that marks the end of a step,
    // and what Win32 asks about the cursor and the frame (WM_NCHITTEST,
    // WM_SETCURSOR, WM_MOUSEACTIVATE), which the layer does not. A move
    // repeated at the same place with the same keys counts once, and
    // WM_MOUSEWHEEL's screen coordinates become client coordinates, so that
    // every row reads alike.
    std::vector<Received> MouseMessagesOf(HWND window) const;
};

// The expected rows of mouse messages at client coordinates.
ExpectedMessage Mouse(UINT message, WPARAM keys, int x, int y);
ExpectedMessage Wheel(WPARAM keys, int delta, int x, int y);
