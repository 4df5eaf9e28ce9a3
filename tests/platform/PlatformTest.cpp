// The recording window classes and the pumps of the layer's tests.
#include "tests/platform/PlatformTest.h"

// Routes the messages of the test windows through one static procedure into the running fixture,
// which records them and then calls the handler set with On, or else DefWindowProcA. `current`
// links the two: it is set before the first class is registered and cleared after the classes are
// unregistered, so one fixture runs at a time. The pumps take messages of the whole thread, not of
// one window, and both have a limit.
const char* const PlatformTest::className = "LayerTestWindow";
PlatformTest* PlatformTest::current = nullptr;

void PlatformTest::SetUp()
{
    current = this;
    RegisterRecordingClass(className, CS_OWNDC | CS_HREDRAW | CS_VREDRAW);
}

void PlatformTest::RegisterRecordingClass(const char* name, UINT style)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.lpszClassName = name;
    // ASSERT_NE returns from here on failure, so only names that were registered reach `classes`
    // and get unregistered in TearDown.
    ASSERT_NE(0, RegisterClassExA(&windowClass)) << name;
    classes.push_back(name);
}

void PlatformTest::TearDown()
{
    for (HWND window : windows)
        if (IsWindow(window))
            DestroyWindow(window);
    // Those a test made by itself as well: while a window of a class lives,
    // the class stays registered, and every later test of the process (all of
    // them, under Wine) would fail to register it.
    for (const std::string& name : classes) {
        // The limit ends the loop if DestroyWindow fails and FindWindowA keeps finding the same
        // window.
        for (int left = 0; left < 100; ++left) {
            HWND window = FindWindowA(name.c_str(), NULL);
            if (!window)
                break;
            DestroyWindow(window);
        }
    }
    // Empties the queue while `current` and the handlers still stand, so that leftovers do not
    // reach the next test.
    PumpPending();
    handlers.clear();
    for (const std::string& name : classes)
        EXPECT_TRUE(UnregisterClassA(name.c_str(), GetModuleHandleA(NULL))) << name << " is still in use";
    classes.clear();
    current = nullptr;
}

HWND PlatformTest::CreateTestWindow(DWORD style, DWORD exStyle, int width, int height, LPVOID param)
{
    HWND window = CreateWindowExA(exStyle, className, "Layer test", style, 40, 40, width, height, NULL, NULL,
                                  GetModuleHandleA(NULL), param);
    if (window)
        windows.push_back(window);
    return window;
}

HWND PlatformTest::CreateShownWindow(DWORD style, int width, int height)
{
    HWND window = CreateTestWindow(style, 0, width, height);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    SetForegroundWindow(window);
    PumpPending();
    return window;
}

void PlatformTest::On(UINT message, std::function<LRESULT(HWND, WPARAM, LPARAM)> handler)
{
    handlers[message] = std::move(handler);
}

LRESULT CALLBACK PlatformTest::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!current)
        return DefWindowProcA(window, message, wParam, lParam);
    // Recorded before the handler runs, so a message shows up even when a handler answers it, and
    // ahead of those the handler itself causes.
    current->recorded.Record(window, message, wParam, lParam);
    auto handler = current->handlers.find(message);
    if (handler != current->handlers.end())
        return handler->second(window, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

bool PlatformTest::PumpUntil(const std::function<bool()>& done, DWORD milliseconds)
{
    // A thread timer wakes GetMessageA at the deadline, so the wait is bounded.
    DWORD start = GetTickCount();
    // Without a window Win32 ignores the identifier 0 and picks one, which is needed to recognise
    // and kill this timer.
    UINT_PTR deadline = SetTimer(NULL, 0, milliseconds, NULL);
    bool finished = done();
    // The unsigned difference survives the wrap of GetTickCount: from 0xFFFFFFF0 to 0x10 it gives
    // 32 ms.
    while (!finished && GetTickCount() - start < milliseconds) {
        MSG msg;
        BOOL result = GetMessageA(&msg, NULL, 0, 0);
        if (result == 0) {
            // GetMessageA has used up the WM_QUIT; posting it again with its exit code leaves it
            // for an outer loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (result == -1)
            break;
        if (!(msg.message == WM_TIMER && msg.hwnd == NULL && msg.wParam == deadline)) {
            TranslateMessage(&msg);
            recorded.Dispatch(msg);
        }
        finished = done();
    }
    KillTimer(NULL, deadline);
    return finished;
}

void PlatformTest::PumpPending()
{
    MSG msg;
    // A window whose handler never validates gets WM_PAINT without end; the limit of 1000 stops
    // that.
    for (int i = 0; i < 1000 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        recorded.Dispatch(msg);
    }
}

namespace {

// The keys that a keyboard sends with the extended prefix; Win32 takes
// keybd_event's word for it (KEYEVENTF_EXTENDEDKEY) rather than the key's.
DWORD ExtendedFlag(BYTE virtualKey)
{
    switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
        return KEYEVENTF_EXTENDEDKEY;
    default:
        return 0;
    }
}

} // namespace

void HoldKey(BYTE virtualKey) { keybd_event(virtualKey, 0, ExtendedFlag(virtualKey), 0); }

// The release repeats the extended flag of the press: VK_LEFT goes up with both flags, a letter
// with KEYEVENTF_KEYUP alone.
void ReleaseKey(BYTE virtualKey) { keybd_event(virtualKey, 0, ExtendedFlag(virtualKey) | KEYEVENTF_KEYUP, 0); }

void PressKey(BYTE virtualKey)
{
    HoldKey(virtualKey);
    ReleaseKey(virtualKey);
}
