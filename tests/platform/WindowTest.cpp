// Window classes and windows: WM_CREATE before CreateWindowExA returns (and
// a refusal there freeing the window), the first WM_SIZE with the first
// ShowWindow, WM_DESTROY while the handle is valid, DefWindowProcA's
// WM_CLOSE, each as a whole sequence; sizes and lookups.
#include "tests/platform/PlatformTest.h"

#include <cstring>
#include <string>

#include "tests/platform/rc/platform_resource.h"

namespace {

// What Win32 asks of a window for its title bar, its palette and the input
// method: which of these it asks, and when, differs between its versions
// (Wine sends WM_IME_SELECT on some showings and not on others); the layer
// asks none, and no case here turns on them.
const std::vector<UINT> queries = {WM_GETTEXT,        WM_GETICON,    WM_QUERYNEWPALETTE,
                                   WM_IME_SETCONTEXT, WM_IME_NOTIFY, WM_IME_SELECT};

// An overlapped window, not yet visible.
const MessageSequence overlappedCreation = {
    {WM_GETMINMAXINFO, sent},
    {WM_NCCREATE, sent},
    {WM_NCCALCSIZE, sent | wparam, FALSE},
    {WM_CREATE, sent},
};

// The only shown window, the active one, of an active application.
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

// Each TEST_F gets a fixture object of its own, so `recorded` doesn't carry messages over from
// another test.
class WindowTest : public PlatformTest { };

TEST_F(WindowTest, CreateSendsCreateBeforeReturning)
{
    // Only its address matters: it goes in as the last argument of the creation and has to come
    // back unchanged in the CREATESTRUCTA.
    int creationData = 0;
    HWND seenInCreate = NULL;
    LPVOID seenParam = NULL;
    // This answers in place of DefWindowProcA. Returning 0 lets the creation go on, where -1 would
    // refuse it.
    On(WM_CREATE, [&](HWND hwnd, WPARAM, LPARAM lParam) -> LRESULT {
        seenInCreate = hwnd;
        seenParam = reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams;
        return 0;
    });
    HWND window = CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 240, 180, &creationData);
    ASSERT_TRUE(window);
    // No message is pumped between the creation and this check, so the handler can only have run
    // inside CreateWindowExA.
    EXPECT_EQ(window, seenInCreate);
    EXPECT_EQ(&creationData, seenParam);
    EXPECT_SEQUENCE(overlappedCreation, recorded.Of(window));
}

TEST_F(WindowTest, OverlappedWindowGetsItsFirstSizeWithItsFirstShowing)
{
    HWND window = CreateTestWindow(WS_OVERLAPPEDWINDOW, 0, 300, 200);
    ASSERT_TRUE(window);
    EXPECT_SEQUENCE(overlappedCreation, recorded.Of(window)) << "no WM_SIZE from CreateWindowExA";
    EXPECT_FALSE(IsWindowVisible(window));

    // Drops the rows of the creation, so that the next sequence starts with ShowWindow.
    recorded.Clear();
    ShowWindow(window, SW_SHOWNORMAL);
    // Read after the showing, as the expected WM_SIZE is built from it. Left and top are 0 in a
    // client rectangle, so right and bottom are width and height; a client area of 284 by 161
    // would make the lParam 0x00A1011C, height in the high word.
    RECT client = {};
    GetClientRect(window, &client);
    // The application had no window before: showing this one activates it.
    const MessageSequence firstShowing = {
        {WM_SHOWWINDOW, sent | wparam, TRUE},
        {WM_WINDOWPOSCHANGING, sent},
        {WM_ACTIVATEAPP, sent | wparam, TRUE},
        {WM_NCACTIVATE, sent | wparam, TRUE},
        {WM_ACTIVATE, sent | wparam, WA_ACTIVE},
        {WM_SETFOCUS, sent},
        // Whether ShowWindow paints the frame and erases at once, or leaves
        // both to the first WM_PAINT, differs between Windows versions.
        {WM_NCPAINT, sent | optional},
        {WM_ERASEBKGND, sent | optional},
        {WM_WINDOWPOSCHANGED, sent},
        {WM_SIZE, sent | wparam | lparam, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom)},
        {WM_MOVE, sent},
    };
    // Nothing was dispatched since the Clear, so each row is a sent one. The messages in `queries`
    // are taken out first because they would break the row by row comparison wherever they came.
    EXPECT_SEQUENCE(firstShowing, recorded.Of(window, queries)) << "sent during ShowWindow";
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(WindowTest, CreateFailsWhenCreateSaysSo)
{
    // -1 from WM_CREATE makes CreateWindowExA destroy the window and return NULL.
    On(WM_CREATE, [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; });
    EXPECT_EQ(static_cast<HWND>(NULL), CreateTestWindow());
    // An assertion that ends the test, because front() on an empty vector is undefined.
    ASSERT_FALSE(recorded.All().empty());
    // The caller gets no handle from a failed creation, so it is taken from the log, where the
    // first message sent during the creation already carries it.
    HWND refused = recorded.All().front().window;
    EXPECT_FALSE(IsWindow(refused)) << "the half-made window is freed";
    // A window that never was gets no WM_DESTROY.
    MessageSequence createRefused = overlappedCreation;
    // Added to a copy, since other tests compare against overlappedCreation as it stands.
    createRefused.push_back({WM_NCDESTROY, sent});
    EXPECT_SEQUENCE(createRefused, recorded.Of(refused));
    // Of leaves out other windows' messages, so the sequence alone wouldn't show them; equal sizes
    // mean that there were none.
    EXPECT_EQ(recorded.All().size(), recorded.Of(refused).size()) << "no other window took part";
}

TEST_F(WindowTest, DestroySendsDestroyWhileTheHandleIsValid)
{
    HWND window = CreateShownWindow();
    recorded.Clear();
    BOOL validInDestroy = FALSE;
    char titleInDestroy[32] = {};
    // The handler refers to locals of this test, and DestroyWindow below runs it while they still
    // exist.
    On(WM_DESTROY, [&](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
        validInDestroy = IsWindow(hwnd);
        // Reading the title shows that the window still has its contents at this point, not merely
        // a handle that IsWindow accepts.
        GetWindowTextA(hwnd, titleInDestroy, sizeof(titleInDestroy));
        return 0;
    });
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_TRUE(validInDestroy);
    EXPECT_STREQ("Layer test", titleInDestroy);
    EXPECT_FALSE(IsWindow(window));
    // `destruction` holds for the active window when it is the application's only shown one, so no
    // second window may be open here.
    EXPECT_SEQUENCE(destruction, recorded.Of(window, queries)) << "WM_NCDESTROY last";
    EXPECT_FALSE(DestroyWindow(window)) << "a second time the handle is gone";
}

TEST_F(WindowTest, DefaultProcedureTurnsCloseIntoDestroy)
{
    HWND window = CreateShownWindow();
    recorded.Clear();
    // SendMessageA calls the procedure directly, so WM_CLOSE is recorded as sent and the window is
    // gone when the call returns, without a pump. No handler is set for it, which leaves it to
    // DefWindowProcA.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    MessageSequence closing = {{WM_CLOSE, sent}};
    // WM_CLOSE and the eight rows of `destruction`, nine in all: closing has to end exactly as a
    // direct DestroyWindow does.
    closing.insert(closing.end(), destruction.begin(), destruction.end());
    EXPECT_SEQUENCE(closing, recorded.Of(window, queries));
}

TEST_F(WindowTest, OuterSizeIsTheCreationSizeAndTheClientAreaLiesInside)
{
    const struct {
        DWORD exStyle;
        bool withMenu;
    } cases[] = {{0, false}, {WS_EX_CLIENTEDGE, false}, {WS_EX_CLIENTEDGE, true}};
    for (const auto& test : cases) {
        HWND window = CreateTestWindow(WS_OVERLAPPEDWINDOW, test.exStyle, 350, 500);
        // The menu comes after the creation, so the outer size must stay 350 by 500 and the client
        // area give up the height. A menu set on a window is destroyed along with it.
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
        // The frame's thickness varies with the system, so the client area is only held between
        // bounds: wider than 300 here, and at most 346 with a client edge or 350 without one.
        EXPECT_GT(client.right, 300) << "exStyle " << test.exStyle;
        EXPECT_LE(client.right, 350 - (test.exStyle ? 4 : 0)) << "a client edge takes two pixels a side";
        EXPECT_GT(client.bottom, 400) << "exStyle " << test.exStyle;
        // With the menu the height has to stay below 490; the other cases allow up to 496 with a
        // client edge and 500 without.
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
    // Cleared before a call that should fail, so that the code read afterwards can't be left over
    // from an earlier call.
    SetLastError(0);
    // The fixture's class is registered already under the same letters in another case, so this
    // returns 0 instead of an atom.
    EXPECT_EQ(0, RegisterClassExA(&windowClass));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS), GetLastError());

    // A third spelling of the class name, which has to find the registered class. The window is
    // made without CreateTestWindow, and this test destroys it itself.
    HWND window = CreateWindowExA(0, "LAYERTESTWINDOW", "upper case", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(window);
    EXPECT_EQ(window, FindWindowA("LayerTestWindow", "UPPER CASE")) << "FindWindowA ignores case too";
    SetLastError(0);
    // Has to come while the window still exists, since that is what makes it fail; the class then
    // remains for the lookup after DestroyWindow.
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
    // Room for seven characters and the terminator, so the ten of "Layer test" come back as "Layer
    // t". The returned count leaves out the terminator, as GetWindowTextLengthA does.
    char text[8] = {};
    EXPECT_EQ(10, GetWindowTextLengthA(window)) << "Layer test";
    EXPECT_EQ(7, GetWindowTextA(window, text, sizeof(text))) << "cut to the buffer";
    EXPECT_STREQ("Layer t", text);
    // A shorter title, an empty one and a longer one in turn, so that a rest of the previous text
    // or a length kept from it would show. For the empty title 0 is the right count, although
    // GetWindowTextA also returns 0 when it fails.
    for (const char* title : {"MD2", "", "a title longer than the first"}) {
        EXPECT_TRUE(SetWindowTextA(window, title));
        char whole[64] = {};
        EXPECT_EQ(static_cast<int>(strlen(title)), GetWindowTextLengthA(window)) << '"' << title << '"';
        EXPECT_EQ(static_cast<int>(strlen(title)), GetWindowTextA(window, whole, sizeof(whole))) << title;
        EXPECT_STREQ(title, whole);
    }
}

TEST_F(WindowTest, EnableWindowAnswersWhetherTheWindowWasDisabled)
{
    HWND window = CreateTestWindow();
    EXPECT_TRUE(IsWindowEnabled(window)) << "enabled from the start";
    const struct {
        BOOL enable;
        bool wasDisabled;
    } steps[] = {{FALSE, false}, {FALSE, true}, {TRUE, true}, {TRUE, false}};
    for (const auto& step : steps) {
        // Compared with FALSE first, because a BOOL that holds may be any nonzero value and not
        // just 1.
        EXPECT_EQ(step.wasDisabled, EnableWindow(window, step.enable) != FALSE) << "enable " << step.enable;
        EXPECT_EQ(step.enable != FALSE, IsWindowEnabled(window) != FALSE) << "enable " << step.enable;
        // The state is read a second way, from the style bit, which must agree with
        // IsWindowEnabled after each step.
        EXPECT_EQ(step.enable == FALSE, (GetWindowLongPtrA(window, GWL_STYLE) & WS_DISABLED) != 0);
    }
}

TEST_F(WindowTest, ActivationPassesToTheWindowShownLastAndBackWhenItGoes)
{
    HWND first = CreateShownWindow();
    EXPECT_EQ(first, GetForegroundWindow()) << "showing activates the window";
    HWND second = CreateShownWindow();
    EXPECT_EQ(second, GetForegroundWindow());
    // `first` has stayed open and shown, so it is there to take the activation. No messages are
    // pumped before the check, so the change has to happen within DestroyWindow.
    DestroyWindow(second);
    EXPECT_EQ(first, GetForegroundWindow()) << "the window that stays takes the activation back";
}

} // namespace
