// What another X client does to the layer's windows, through the X server
// and Qt as a user's actions come: xdotool's pointer makes the same mouse
// messages as SendInput does (Qt's own double clicks and the pointer grab
// of a held button left out), and a window that xdotool destroys goes as
// DestroyWindow takes it. Linux only: xdotool drives the X server.
#include "tests/platform/PlatformTest.h"

#include <windowsx.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const doubleClickClassName = "XClientTestDoubleClicks";

struct Seen {
    UINT message;
    WPARAM wParam;
    int x;
    int y;

    bool operator==(const Seen& other) const
    {
        return message == other.message && wParam == other.wParam && x == other.x && y == other.y;
    }
};

void PrintTo(const Seen& seen, std::ostream* out)
{
    *out << "{0x" << std::hex << seen.message << ", wParam 0x" << seen.wParam << std::dec << ", (" << seen.x << ", "
         << seen.y << ")}";
}

class XClientTest : public PlatformTest {
protected:
    bool capturesWhileHeld = false;
    HWND doubleClickWindow = NULL;

    void SetUp() override
    {
        PlatformTest::SetUp();
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_OWNDC | CS_DBLCLKS;
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = doubleClickClassName;
        ASSERT_NE(0, RegisterClassExA(&windowClass));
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

    void TearDown() override
    {
        if (IsWindow(doubleClickWindow))
            DestroyWindow(doubleClickWindow);
        PumpPending();
        EXPECT_TRUE(UnregisterClassA(doubleClickClassName, GetModuleHandleA(NULL)));
        PlatformTest::TearDown();
    }

    // A shown window with a title of its own, and its X window's id.
    HWND CreateNamedWindow(const char* title, bool doubleClicks, std::string& xWindow)
    {
        HWND window = doubleClicks ? CreateWindowExA(0, doubleClickClassName, title, WS_OVERLAPPEDWINDOW, 40, 40, 240,
                                                     180, NULL, NULL, GetModuleHandleA(NULL), NULL)
                                   : CreateTestWindow();
        if (doubleClicks)
            doubleClickWindow = window;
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

    std::vector<Seen> MouseMessagesOf(HWND window) const
    {
        std::vector<Seen> seen;
        for (const Received& entry : received) {
            bool mouse = entry.message >= WM_MOUSEFIRST && entry.message <= WM_MOUSEWHEEL;
            if (entry.window != window || !mouse)
                continue;
            POINT point = {GET_X_LPARAM(entry.lParam), GET_Y_LPARAM(entry.lParam)};
            if (entry.message == WM_MOUSEWHEEL)
                ScreenToClient(window, &point);
            Seen message = {entry.message, entry.wParam, point.x, point.y};
            if (entry.message == WM_MOUSEMOVE && !seen.empty() && seen.back() == message)
                continue;
            seen.push_back(message);
        }
        return seen;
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
        std::vector<Seen> expected;
    } cases[] = {
        {"a click",
         false,
         false,
         "mousemove --window WINDOW 30 40 click 1",
         {{WM_MOUSEMOVE, 0, 30, 40}, {WM_LBUTTONDOWN, MK_LBUTTON, 30, 40}, {WM_LBUTTONUP, 0, 30, 40}}},
        {"a drag",
         false,
         false,
         "mousemove --window WINDOW 30 40 mousedown 1 mousemove --window WINDOW 60 50 mouseup 1",
         {{WM_MOUSEMOVE, 0, 30, 40},
          {WM_LBUTTONDOWN, MK_LBUTTON, 30, 40},
          {WM_MOUSEMOVE, MK_LBUTTON, 60, 50},
          {WM_LBUTTONUP, 0, 60, 50}}},
        {"a drag out of the window, without capture",
         false,
         false,
         "mousemove --window WINDOW 30 40 mousedown 1 mousemove OUTSIDE mouseup 1 "
         "mousemove --window WINDOW 31 41",
         {{WM_MOUSEMOVE, 0, 30, 40}, {WM_LBUTTONDOWN, MK_LBUTTON, 30, 40}, {WM_MOUSEMOVE, 0, 31, 41}}},
        {"a drag out of the window, with capture",
         false,
         true,
         "mousemove --window WINDOW 30 40 mousedown 1 mousemove OUTSIDE mouseup 1 "
         "mousemove --window WINDOW 31 41",
         {{WM_MOUSEMOVE, 0, 30, 40},
          {WM_LBUTTONDOWN, MK_LBUTTON, 30, 40},
          {WM_MOUSEMOVE, MK_LBUTTON, -20, 40},
          {WM_LBUTTONUP, 0, -20, 40},
          {WM_MOUSEMOVE, 0, 31, 41}}},
        {"a double click",
         true,
         false,
         "mousemove --window WINDOW 30 40 click --repeat 2 --delay 40 1",
         {{WM_MOUSEMOVE, 0, 30, 40},
          {WM_LBUTTONDOWN, MK_LBUTTON, 30, 40},
          {WM_LBUTTONUP, 0, 30, 40},
          {WM_LBUTTONDBLCLK, MK_LBUTTON, 30, 40},
          {WM_LBUTTONUP, 0, 30, 40}}},
        {"the wheel",
         false,
         false,
         "mousemove --window WINDOW 30 40 click 4 click 5 click 5",
         {{WM_MOUSEMOVE, 0, 30, 40},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 30, 40},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 30, 40},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 30, 40}}},
    };
    int index = 0;
    for (const auto& pointerCase : cases) {
        SCOPED_TRACE(pointerCase.name);
        std::string title = "Layer pointer " + std::to_string(index++);
        std::string xWindow;
        HWND window = CreateNamedWindow(title.c_str(), pointerCase.doubleClicks, xWindow);
        ASSERT_FALSE(xWindow.empty()) << "xdotool did not find the window";
        capturesWhileHeld = pointerCase.capturesWhileHeld;
        received.clear();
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
        EXPECT_EQ(pointerCase.expected, MouseMessagesOf(window));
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
    received.clear();
    ASSERT_EQ(0, std::system(("xdotool windowclose " + xWindow).c_str()));
    // Nothing is posted when the window goes: a thread timer wakes the pump to look.
    UINT_PTR tick = SetTimer(NULL, 0, 20, NULL);
    bool gone = PumpUntil([&] { return !IsWindow(window); });
    KillTimer(NULL, tick);
    ASSERT_TRUE(gone) << "the window outlived its X window";
    std::vector<UINT> messages = MessagesOf(window);
    auto destroy = std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_DESTROY));
    auto nonClientDestroy = std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_NCDESTROY));
    EXPECT_NE(messages.end(), destroy);
    EXPECT_LT(destroy, nonClientDestroy) << "WM_DESTROY, then WM_NCDESTROY";
    EXPECT_EQ(messages.end(), std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_CLOSE)))
        << "nobody asked the window to close";
}

} // namespace
