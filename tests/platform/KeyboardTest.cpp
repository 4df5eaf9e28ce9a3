// Keys: key messages with their virtual keys, GetKeyState following the
// messages taken, TranslateMessage's characters, and the Alt+Q accelerator of
// table 109 as WM_COMMAND 105; what the window gets compared as sequences.
#include "tests/platform/PlatformTest.h"
#include "tests/platform/MessageBoxDriver.h"

#include "tests/platform/rc/platform_resource.h"

namespace {

class KeyboardTest : public PlatformTest {
protected:
    HWND window = NULL;

    void SetUp() override
    {
        PlatformTest::SetUp();
        window = CreateShownWindow();
    }

    void TearDown() override
    {
        for (int key : {VK_LEFT, VK_RIGHT, int('Q'), int('A'), VK_MENU, VK_SHIFT})
            if (GetKeyState(key) < 0)
                ReleaseKey(static_cast<BYTE>(key));
        PumpUntil([] { return false; }, 50);
        PlatformTest::TearDown();
    }

    // Takes messages (TranslateMessage and DispatchMessageA for each) until
    // the window has received `message` with `key`; returns that message.
    bool WaitForKeyMessage(UINT message, WPARAM key, MSG* taken = nullptr,
                           const std::function<bool(MSG&)>& beforeDispatch = nullptr)
    {
        return PumpUntilMessage(
            [&](MSG& msg) {
                if (msg.message != message || msg.wParam != key)
                    return false;
                if (taken)
                    *taken = msg;
                return true;
            },
            beforeDispatch);
    }

    bool PumpUntilMessage(const std::function<bool(MSG&)>& wanted, const std::function<bool(MSG&)>& beforeDispatch)
    {
        bool found = false;
        PumpUntil([&] {
            MSG msg;
            while (!found && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                bool handled = beforeDispatch && beforeDispatch(msg);
                if (!handled) {
                    TranslateMessage(&msg);
                    recorded.Dispatch(msg);
                }
                found = wanted(msg);
            }
            return found;
        });
        return found;
    }
};

TEST_F(KeyboardTest, HeldArrowKeyHasTheHighBitSet)
{
    HoldKey(VK_LEFT);
    MSG down = {};
    ASSERT_TRUE(WaitForKeyMessage(WM_KEYDOWN, VK_LEFT, &down));
    EXPECT_EQ(window, down.hwnd);
    EXPECT_LT(GetKeyState(VK_LEFT), 0) << "held";
    EXPECT_EQ(0, down.lParam & (1 << 31)) << "a key going down";
    EXPECT_NE(0, down.lParam & (1 << 24)) << "an arrow is an extended key";

    ReleaseKey(VK_LEFT);
    MSG up = {};
    ASSERT_TRUE(WaitForKeyMessage(WM_KEYUP, VK_LEFT, &up));
    EXPECT_GE(GetKeyState(VK_LEFT), 0) << "released";
    EXPECT_NE(0, up.lParam & (1 << 31)) << "a key going up";
    EXPECT_NE(0, up.lParam & (1 << 30)) << "it was down before";
}

// The box's modal loop takes the key's release on this thread, so the key
// reads as up once the box is gone, as a camera moved by held arrows needs.
TEST_F(KeyboardTest, KeyLetGoOfWhileAMessageBoxIsUpIsUpAfterIt)
{
    HoldKey(VK_LEFT);
    ASSERT_TRUE(WaitForKeyMessage(WM_KEYDOWN, VK_LEFT));
    ASSERT_LT(GetKeyState(VK_LEFT), 0);

    BoxScript script;
    script.releases = {VK_LEFT};
    script.command = IDOK;
    EXPECT_EQ(IDOK, AskAndAnswer(window, MB_OK, script));
    EXPECT_GE(GetKeyState(VK_LEFT), 0);
}

TEST_F(KeyboardTest, ExtendedBitComesFromTheFlagOfKeybdEvent)
{
    for (DWORD extended : {static_cast<DWORD>(KEYEVENTF_EXTENDEDKEY), static_cast<DWORD>(0)}) {
        keybd_event(VK_RIGHT, 0, extended, 0);
        MSG down = {};
        ASSERT_TRUE(WaitForKeyMessage(WM_KEYDOWN, VK_RIGHT, &down)) << "flags " << extended;
        EXPECT_EQ(extended != 0, (down.lParam & (1 << 24)) != 0) << "without the flag, the keypad's arrow";
        keybd_event(VK_RIGHT, 0, extended | KEYEVENTF_KEYUP, 0);
        ASSERT_TRUE(WaitForKeyMessage(WM_KEYUP, VK_RIGHT)) << "flags " << extended;
    }
}

TEST_F(KeyboardTest, TranslateMessageMakesCharactersWithTheShiftState)
{
    const MessageSequence plain = {
        {WM_KEYDOWN, posted | wparam, 'A'},
        {WM_CHAR, posted | wparam, 'a'},
        {WM_KEYUP, posted | wparam, 'A'},
    };
    const MessageSequence shifted = {
        {WM_KEYDOWN, posted | wparam, VK_SHIFT}, {WM_KEYDOWN, posted | wparam, 'A'},    {WM_CHAR, posted | wparam, 'A'},
        {WM_KEYUP, posted | wparam, 'A'},        {WM_KEYUP, posted | wparam, VK_SHIFT},
    };
    const struct {
        bool shift;
        const MessageSequence& expected;
    } cases[] = {{false, plain}, {true, shifted}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.shift ? "with Shift" : "without Shift");
        recorded.Clear();
        if (test.shift)
            HoldKey(VK_SHIFT);
        PressKey('A');
        if (test.shift)
            ReleaseKey(VK_SHIFT);
        ASSERT_TRUE(WaitForKeyMessage(WM_KEYUP, test.shift ? VK_SHIFT : 'A'));
        EXPECT_SEQUENCE(test.expected, recorded.Of(window));
    }
}

TEST_F(KeyboardTest, AltQTranslatesToCommand105)
{
    HACCEL accelerators = LoadAcceleratorsA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDM_BAR));
    ASSERT_TRUE(accelerators);
    recorded.Clear();
    HoldKey(VK_MENU);
    PressKey('Q');
    ReleaseKey(VK_MENU);

    // The message loop of the program: the accelerator first, then the rest.
    std::vector<MSG> translated;
    auto altReleased = [](MSG& msg) {
        return (msg.message == WM_SYSKEYUP || msg.message == WM_KEYUP) && msg.wParam == VK_MENU;
    };
    auto accelerate = [&](MSG& msg) {
        if (!TranslateAcceleratorA(msg.hwnd, accelerators, &msg))
            return false;
        translated.push_back(msg);
        return true;
    };
    EXPECT_TRUE(PumpUntilMessage(altReleased, accelerate));

    ASSERT_EQ(1u, translated.size());
    EXPECT_EQ(static_cast<UINT>(WM_SYSKEYDOWN), translated[0].message);
    EXPECT_EQ(static_cast<WPARAM>('Q'), translated[0].wParam);
    // The translated key goes no further; its command is sent at once,
    // marked as coming from an accelerator (1 in the high word).
    const MessageSequence altQ = {
        {WM_SYSKEYDOWN, posted | wparam, VK_MENU},
        {WM_COMMAND, sent | wparam | lparam, MAKEWPARAM(IDM_EXIT, 1), 0},
        {WM_SYSKEYUP, posted | wparam, 'Q'},
        {WM_KEYUP, posted | wparam, VK_MENU},
    };
    EXPECT_SEQUENCE(altQ, recorded.Of(window));
    DestroyAcceleratorTable(accelerators);
}

// Alt's release is WM_SYSKEYUP only when it was pressed alone; after Alt+Q
// above it is WM_KEYUP.
TEST_F(KeyboardTest, AltPressedAloneIsASystemKeyBothWays)
{
    // DefWindowProcA would take Alt alone into the window's menu.
    On(WM_SYSKEYUP, [](HWND, WPARAM, LPARAM) -> LRESULT { return 0; });
    recorded.Clear();
    HoldKey(VK_MENU);
    ReleaseKey(VK_MENU);
    ASSERT_TRUE(WaitForKeyMessage(WM_SYSKEYUP, VK_MENU));
    const MessageSequence altAlone = {{WM_SYSKEYDOWN, posted | wparam, VK_MENU},
                                      {WM_SYSKEYUP, posted | wparam, VK_MENU}};
    EXPECT_SEQUENCE(altAlone, recorded.Of(window));
}

TEST_F(KeyboardTest, QWithoutAltIsNoAccelerator)
{
    HACCEL accelerators = LoadAcceleratorsA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDM_BAR));
    ASSERT_TRUE(accelerators);
    recorded.Clear();
    PressKey('Q');
    MSG down = {};
    ASSERT_TRUE(WaitForKeyMessage(WM_KEYDOWN, 'Q', &down));
    EXPECT_EQ(0, TranslateAcceleratorA(window, accelerators, &down));
    // TranslateMessage's WM_CHAR is still queued; nothing came of the table.
    const MessageSequence keyDownAlone = {{WM_KEYDOWN, posted | wparam, 'Q'}};
    EXPECT_SEQUENCE(keyDownAlone, recorded.Of(window));
    DestroyAcceleratorTable(accelerators);
}

} // namespace
