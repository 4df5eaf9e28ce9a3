// Window classes and windows: WM_CREATE before CreateWindowExA returns (and
// a refusal there freeing the window), the first WM_SIZE with the first
// ShowWindow, WM_DESTROY while the handle is valid, DefWindowProcA's
// WM_CLOSE, sizes and lookups.
#include "tests/platform/PlatformTest.h"

#include <string>

#include "tests/platform/rc/platform_resource.h"

namespace {

class WindowTest : public PlatformTest { };

TEST_F(WindowTest, CreateSendsCreateBeforeReturning)
{
    int creationData = 0;
    HWND seenInCreate = NULL;
    LPVOID seenParam = NULL;
    On(WM_CREATE, [&](HWND hwnd, WPARAM, LPARAM lParam) -> LRESULT {
        seenInCreate = hwnd;
        seenParam = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
        return 0;
    });
    HWND window = CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 240, 180, &creationData);
    ASSERT_TRUE(window);
    EXPECT_EQ(window, seenInCreate);
    EXPECT_EQ(&creationData, seenParam);

    std::vector<UINT> messages = MessagesOf(window);
    auto create = std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_CREATE));
    auto nonClientCreate = std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_NCCREATE));
    ASSERT_NE(messages.end(), create);
    ASSERT_NE(messages.end(), nonClientCreate);
    EXPECT_LT(nonClientCreate, create) << "WM_NCCREATE first";
}

TEST_F(WindowTest, OverlappedWindowGetsItsFirstSizeWithItsFirstShowing)
{
    HWND window = CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 300, 200);
    ASSERT_TRUE(window);
    EXPECT_EQ(0, Count(WM_SIZE)) << "no WM_SIZE from CreateWindowExA";
    EXPECT_FALSE(IsWindowVisible(window));

    ShowWindow(window, SW_SHOWNORMAL);
    ASSERT_GE(Count(WM_SIZE), 1) << "sent during ShowWindow";
    RECT client = {};
    GetClientRect(window, &client);
    const Received* size = nullptr;
    for (const Received& entry : received)
        if (entry.message == WM_SIZE)
            size = &entry;
    EXPECT_EQ(static_cast<WPARAM>(SIZE_RESTORED), size->wParam);
    EXPECT_EQ(client.right, LOWORD(size->lParam));
    EXPECT_EQ(client.bottom, HIWORD(size->lParam));
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(WindowTest, CreateFailsWhenCreateSaysSo)
{
    On(WM_CREATE, [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; });
    EXPECT_EQ(static_cast<HWND>(NULL), CreateTestWindow());
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(static_cast<UINT>(WM_NCDESTROY), received.back().message) << "the half-made window is freed";
    EXPECT_FALSE(IsWindow(received.back().window));
    EXPECT_EQ(1, Count(WM_NCDESTROY));
    EXPECT_EQ(0, Count(WM_DESTROY)) << "a window that never was gets no WM_DESTROY";
}

TEST_F(WindowTest, DestroySendsDestroyWhileTheHandleIsValid)
{
    HWND window = CreateShownWindow();
    BOOL validInDestroy = FALSE;
    char titleInDestroy[32] = {};
    On(WM_DESTROY, [&](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
        validInDestroy = IsWindow(hwnd);
        GetWindowTextA(hwnd, titleInDestroy, sizeof(titleInDestroy));
        return 0;
    });
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_TRUE(validInDestroy);
    EXPECT_STREQ("Layer test", titleInDestroy);
    EXPECT_FALSE(IsWindow(window));

    std::vector<UINT> messages = MessagesOf(window);
    auto destroy = std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_DESTROY));
    auto nonClientDestroy = std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_NCDESTROY));
    ASSERT_NE(messages.end(), nonClientDestroy);
    EXPECT_LT(destroy, nonClientDestroy) << "WM_NCDESTROY last";
    EXPECT_FALSE(DestroyWindow(window)) << "a second time the handle is gone";
}

TEST_F(WindowTest, DefaultProcedureTurnsCloseIntoDestroy)
{
    HWND window = CreateShownWindow();
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(1, Count(WM_DESTROY));
}

TEST_F(WindowTest, OuterSizeIsTheCreationSizeAndTheClientAreaLiesInside)
{
    const struct {
        DWORD exStyle;
        bool withMenu;
    } cases[] = {{0, false}, {WS_EX_CLIENTEDGE, false}, {WS_EX_CLIENTEDGE, true}};
    for (const auto& test : cases) {
        HWND window = CreateTestWindow(WS_OVERLAPPEDWINDOW, test.exStyle, 350, 500);
        if (test.withMenu)
            SetMenu(window, LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDM_BAR)));
        RECT outer = {};
        RECT client = {};
        ASSERT_TRUE(GetWindowRect(window, &outer));
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(350, outer.right - outer.left) << "exStyle " << test.exStyle;
        EXPECT_EQ(500, outer.bottom - outer.top) << "exStyle " << test.exStyle;
        EXPECT_EQ(0, client.left);
        EXPECT_EQ(0, client.top);
        EXPECT_GT(client.right, 300) << "exStyle " << test.exStyle;
        EXPECT_LE(client.right, 350 - (test.exStyle ? 4 : 0)) << "a client edge takes two pixels a side";
        EXPECT_GT(client.bottom, 400) << "exStyle " << test.exStyle;
        if (test.withMenu)
            EXPECT_LT(client.bottom, 500 - 10) << "a menu bar takes some height";
        else
            EXPECT_LE(client.bottom, 500 - (test.exStyle ? 4 : 0));
        DestroyWindow(window);
    }
}

TEST_F(WindowTest, ClassNamesAreUniqueWithoutRegardToCase)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszClassName = "layertestwindow";
    SetLastError(0);
    EXPECT_EQ(0, RegisterClassExA(&windowClass));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS), GetLastError());

    HWND window = CreateWindowExA(0, "LAYERTESTWINDOW", "upper case", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(window);
    EXPECT_EQ(window, FindWindowA("LayerTestWindow", "UPPER CASE")) << "FindWindowA ignores case too";
    SetLastError(0);
    EXPECT_FALSE(UnregisterClassA("LayerTestWindow", GetModuleHandleA(NULL)));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS), GetLastError());
    DestroyWindow(window);
    EXPECT_EQ(static_cast<HWND>(NULL), FindWindowA("LayerTestWindow", "upper case"));

    SetLastError(0);
    EXPECT_EQ(static_cast<HWND>(NULL), CreateWindowExA(0, "NoSuchClass", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, NULL,
                                                       NULL, GetModuleHandleA(NULL), NULL));
    // Windows says ERROR_CANNOT_FIND_WND_CLASS, Wine ERROR_CLASS_DOES_NOT_EXIST.
    DWORD error = GetLastError();
    EXPECT_TRUE(error == ERROR_CANNOT_FIND_WND_CLASS || error == ERROR_CLASS_DOES_NOT_EXIST) << "error " << error;
}

TEST_F(WindowTest, WindowTextRoundTrips)
{
    HWND window = CreateTestWindow();
    char text[8] = {};
    EXPECT_EQ(7, GetWindowTextA(window, text, sizeof(text))) << "cut to the buffer";
    EXPECT_STREQ("Layer t", text);
    EXPECT_TRUE(SetWindowTextA(window, "MD2"));
    EXPECT_EQ(3, GetWindowTextA(window, text, sizeof(text)));
    EXPECT_STREQ("MD2", text);
}

} // namespace
