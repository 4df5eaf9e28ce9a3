// Where Qt's events call window procedures: a dialog procedure that destroys
// its dialog from the dialog widget's own key event, and runs a message loop
// right there, ends the modal loop without pulling the widget away under
// the event.
#include <gtest/gtest.h>

#include <windows.h>

#include "tests/platform/rc/platform_resource.h"

namespace {

int destroyedFromKey = 0;

INT_PTR CALLBACK DestroyOnOk(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SetTimer(dialog, 1, 50, NULL);
        return TRUE;
    case WM_TIMER:
        KillTimer(dialog, 1);
        keybd_event(VK_RETURN, 0, 0, 0);
        keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Reached from the dialog widget's key event.
            DestroyWindow(dialog);
            ++destroyedFromKey;
            MSG msg;
            for (int i = 0; i < 50 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i)
                DispatchMessageA(&msg);
        }
        return TRUE;
    }
    return FALSE;
}

TEST(QtBoundaryTest, DialogDestroyedFromItsOwnKeyEventEndsTheModalLoop)
{
    destroyedFromKey = 0;
    EXPECT_EQ(0, DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_ABOUTBOX), NULL, DestroyOnOk, 0))
        << "the loop ends with its dialog gone";
    EXPECT_EQ(1, destroyedFromKey);
    MSG msg;
    for (int i = 0; i < 50 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i)
        DispatchMessageA(&msg);
    EXPECT_EQ(static_cast<HWND>(NULL), FindWindowA(NULL, "About"));
}

} // namespace
