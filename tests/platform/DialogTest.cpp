// DialogBoxParamA with dialog 103: built from its template, WM_INITDIALOG
// with the parameter, a modal loop that keeps the thread's other messages
// flowing with the owner disabled, Enter for the default button, Esc for
// IDCANCEL, and EndDialog's value as the result.
#include "tests/platform/PlatformTest.h"

#include <string>

#include "tests/platform/rc/platform_resource.h"

namespace {

struct DialogRun {
    LPARAM initParam = 0;
    std::string caption;
    std::string okText;
    bool iconControl = false;
    std::vector<WORD> commands;
    HWND dialog = NULL;
    HWND owner = NULL;
    bool ownerEnabledInLoop = true;
    // What WM_INITDIALOG starts: 0 ends by a posted message, else a key to press.
    BYTE key = 0;
};

DialogRun* run = nullptr;
const UINT endNow = WM_APP + 7;
const UINT_PTR keyTimer = 1;
// Ends a dialog whose key went astray, rather than waiting without end.
const UINT_PTR giveUpTimer = 2;
const INT_PTR outlivedItsScript = -2;

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        run->dialog = dialog;
        run->initParam = lParam;
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof(text));
        run->caption = text;
        GetWindowTextA(GetDlgItem(dialog, IDOK), text, sizeof(text));
        run->okText = text;
        run->iconControl = GetDlgItem(dialog, IDC_ABOUTICON) != NULL;
        if (run->key)
            SetTimer(dialog, keyTimer, 100, NULL);
        else
            PostMessageA(dialog, endNow, 0, 0);
        SetTimer(dialog, giveUpTimer, 5000, NULL);
        return TRUE;
    }
    case WM_TIMER:
        KillTimer(dialog, wParam);
        if (wParam == keyTimer)
            PressKey(run->key);
        else if (wParam == giveUpTimer)
            EndDialog(dialog, outlivedItsScript);
        return TRUE;
    case endNow:
        run->ownerEnabledInLoop = IsWindowEnabled(run->owner) != FALSE;
        EndDialog(dialog, 42);
        return TRUE;
    case WM_COMMAND:
        run->commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, 100 + LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogTest : public PlatformTest {
protected:
    DialogRun state;
    HWND owner = NULL;

    void SetUp() override
    {
        PlatformTest::SetUp();
        run = &state;
        owner = CreateShownWindow(WS_OVERLAPPEDWINDOW, 400, 300);
        state.owner = owner;
    }
    void TearDown() override
    {
        run = nullptr;
        PlatformTest::TearDown();
    }

    INT_PTR ShowAbout(LPARAM param = 0)
    {
        return DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_ABOUTBOX), owner, RecordingDialogProc,
                               param);
    }
};

TEST_F(DialogTest, BuildsDialog103AndReturnsTheValueOfEndDialog)
{
    EXPECT_EQ(42, ShowAbout(1234));
    EXPECT_EQ(1234, state.initParam);
    EXPECT_EQ("About", state.caption);
    EXPECT_EQ("OK", state.okText);
    EXPECT_TRUE(state.iconControl) << "the icon control 109";
    EXPECT_FALSE(IsWindow(state.dialog)) << "gone once DialogBoxParamA returns";
    EXPECT_TRUE(IsWindow(owner));
    EXPECT_FALSE(state.ownerEnabledInLoop) << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(owner)) << "and enabled again once it ends";
}

TEST_F(DialogTest, KeysPressTheDefaultButtonOrCancel)
{
    const struct {
        BYTE key;
        WORD command;
    } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const auto& test : cases) {
        state = DialogRun();
        state.key = test.key;
        EXPECT_EQ(100 + test.command, ShowAbout()) << "key " << int(test.key);
        EXPECT_EQ(std::vector<WORD>{test.command}, state.commands) << "key " << int(test.key);
    }
}

TEST_F(DialogTest, OwnersTimerKeepsTickingInTheModalLoop)
{
    SetTimer(owner, 9, 20, NULL);
    state.key = VK_RETURN; // pressed after 100 ms, several owner ticks later
    ShowAbout();
    KillTimer(owner, 9);
    // How many ticks fall in depends on the machine; that they come does not.
    EXPECT_GE(recorded.Count(WM_TIMER), 2) << "the dialog's loop dispatched the owner's WM_TIMER";
}

// An owner that is no window gives 0, any other failure -1.
TEST_F(DialogTest, MissingTemplateOrOwnerFails)
{
    HWND gone = CreateShownWindow();
    DestroyWindow(gone);
    const struct {
        const char* what;
        WORD templateId;
        HWND owner;
        INT_PTR expected;
    } cases[] = {
        {"missing template", 999, owner, -1},
        {"owner that is no window", IDD_ABOUTBOX, gone, 0},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.expected, DialogBoxParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(test.templateId), test.owner,
                                                 RecordingDialogProc, 0))
            << test.what;
        EXPECT_EQ(static_cast<HWND>(NULL), state.dialog) << test.what << ": no dialog procedure ran";
    }
}

} // namespace
