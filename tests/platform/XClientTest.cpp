// What another X client does to the layer's windows, through the X server
// and Qt as a user's actions come: xdotool's pointer makes the same mouse
// messages as SendInput does (Qt's own double clicks and the pointer grab
// of a held button left out), and a window that xdotool destroys goes as
// DestroyWindow takes it. Linux only: xdotool drives the X server.
#include "tests/platform/MouseFixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class XClientTest : public MouseFixture {
protected:
    // A shown window with a title of its own, and its X window's id.
    HWND CreateNamedWindow(const char* title, bool doubleClicks, std::string& xWindow)
    {
        HWND window = doubleClicks ? CreateWindowExA(0, doubleClickClassName, title, WS_OVERLAPPEDWINDOW, 40, 40, 240,
                                                     180, NULL, NULL, GetModuleHandleA(NULL), NULL)
                                   : CreateTestWindow();
        SetWindowTextA(window, title);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        PumpPending();
        xWindow =
            Run("timeout 10 xdotool search --sync --onlyvisible --name '^" + std::string(title) + "$' | head -n 1");
        return window;
    }

    static std::string Run(const std::string& command)
    {
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof(buffer), pipe))
                output += buffer;
            pclose(pipe);
        }
        while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
            output.pop_back();
        return output;
    }
};

TEST_F(XClientTest, PointerMakesTheMouseMessages)
{
    const struct {
        const char* name;
        bool doubleClicks;
        bool capturesWhileHeld;
        // xdotool commands; WINDOW stands for the window's id, OUTSIDE for
        // the screen position of (-20, 40) in client coordinates.
        const char* actions;
        MessageSequence expected;
    } cases[] = {
        {"a click",
         false,
         false,
         "mousemove --window WINDOW 30 40 click 1",
         {Mouse(WM_MOUSEMOVE, 0, 30, 40), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 40), Mouse(WM_LBUTTONUP, 0, 30, 40)}},
        {"a drag",
         false,
         false,
         "mousemove --window WINDOW 30 40 mousedown 1 mousemove --window WINDOW 60 50 mouseup 1",
         {Mouse(WM_MOUSEMOVE, 0, 30, 40), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 40),
          Mouse(WM_MOUSEMOVE, MK_LBUTTON, 60, 50), Mouse(WM_LBUTTONUP, 0, 60, 50)}},
        {"a drag out of the window, without capture",
         false,
         false,
         "mousemove --window WINDOW 30 40 mousedown 1 mousemove OUTSIDE mouseup 1 "
         "mousemove --window WINDOW 31 41",
         {Mouse(WM_MOUSEMOVE, 0, 30, 40), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 40), Mouse(WM_MOUSEMOVE, 0, 31, 41)}},
        {"a drag out of the window, with capture",
         false,
         true,
         "mousemove --window WINDOW 30 40 mousedown 1 mousemove OUTSIDE mouseup 1 "
         "mousemove --window WINDOW 31 41",
         {Mouse(WM_MOUSEMOVE, 0, 30, 40),
          Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 40),
          Mouse(WM_MOUSEMOVE, MK_LBUTTON, -20, 40),
          Mouse(WM_LBUTTONUP, 0, -20, 40),
          {WM_CAPTURECHANGED, sent | wparam | lparam, 0, 0},
          Mouse(WM_MOUSEMOVE, 0, 31, 41)}},
        {"a double click",
         true,
         false,
         "mousemove --window WINDOW 30 40 click --repeat 2 --delay 40 1",
         {Mouse(WM_MOUSEMOVE, 0, 30, 40), Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 30, 40), Mouse(WM_LBUTTONUP, 0, 30, 40),
          Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 30, 40), Mouse(WM_LBUTTONUP, 0, 30, 40)}},
        {"the wheel",
         false,
         false,
         "mousemove --window WINDOW 30 40 click 4 click 5 click 5",
         {Mouse(WM_MOUSEMOVE, 0, 30, 40), Wheel(0, WHEEL_DELTA, 30, 40), Wheel(0, -WHEEL_DELTA, 30, 40),
          Wheel(0, -WHEEL_DELTA, 30, 40)}},
    };
    int index = 0;
    for (const auto& pointerCase : cases) {
        SCOPED_TRACE(pointerCase.name);
        std::string title = "Layer pointer " + std::to_string(index++);
        std::string xWindow;
        HWND window = CreateNamedWindow(title.c_str(), pointerCase.doubleClicks, xWindow);
        ASSERT_FALSE(xWindow.empty()) << "xdotool did not find the window";
        capturesWhileHeld = pointerCase.capturesWhileHeld;
        recorded.Clear();
        POINT outside = {-20, 40};
        ClientToScreen(window, &outside);
        std::string actions = pointerCase.actions;
        for (size_t at = actions.find("WINDOW"); at != std::string::npos; at = actions.find("WINDOW"))
            actions.replace(at, 6, xWindow);
        for (size_t at = actions.find("OUTSIDE"); at != std::string::npos; at = actions.find("OUTSIDE"))
            actions.replace(at, 7, std::to_string(outside.x) + " " + std::to_string(outside.y));
        ASSERT_EQ(0, std::system(("xdotool " + actions).c_str()));
        // The last message comes last: once as many as expected are in, any
        // extra would have come before them.
        PumpUntil([&] { return MouseMessagesOf(window).size() >= pointerCase.expected.size(); });
        EXPECT_SEQUENCE(pointerCase.expected, MouseMessagesOf(window));
        EXPECT_EQ(NULL, GetCapture());
        DestroyWindow(window);
        std::system("xdotool mousemove 0 0");
    }
}

TEST_F(XClientTest, WindowDestroyedByAnotherClientGoesAsDestroyWindowTakesIt)
{
    std::string xWindow;
    HWND window = CreateNamedWindow("Layer window loss", false, xWindow);
    ASSERT_FALSE(xWindow.empty()) << "xdotool did not find the window";
    recorded.Clear();
    ASSERT_EQ(0, std::system(("xdotool windowclose " + xWindow).c_str()));
    // Nothing is posted when the window goes: a thread timer wakes the pump to look.
    UINT_PTR tick = SetTimer(NULL, 0, 20, NULL);
    bool gone = PumpUntil([&] { return !IsWindow(window); });
    KillTimer(NULL, tick);
    ASSERT_TRUE(gone) << "the window outlived its X window";
    // Nobody asked the window to close: no WM_CLOSE.
    const MessageSequence destruction = {
        {WM_WINDOWPOSCHANGING, sent},
        {WM_WINDOWPOSCHANGED, sent},
        {WM_NCACTIVATE, sent | wparam, FALSE},
        {WM_ACTIVATE, sent | wparam, WA_INACTIVE},
        {WM_ACTIVATEAPP, sent | wparam, FALSE},
        {WM_KILLFOCUS, sent},
        {WM_DESTROY, sent},
        {WM_NCDESTROY, sent},
    };
    EXPECT_SEQUENCE(destruction, recorded.Of(window));
}

} // namespace
