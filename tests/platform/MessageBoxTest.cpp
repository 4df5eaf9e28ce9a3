// MessageBoxA with MB_YESNO: IDYES or IDNO from its buttons, from Enter on
// the default button, or from a button's letter.
#include "tests/platform/MessageBoxDriver.h"

namespace {

// Asks one Yes/No box per table row and turns the row into a BoxScript, which AskAndAnswer plays
// while MessageBoxA blocks. A row with a command posts it to the box; a row with command 0 makes
// the driver go on to the keys. No box may remain afterwards, since the next one is found by the
// same caption.
class MessageBoxTest : public PlatformTest { };

TEST_F(MessageBoxTest, YesNoAnswersYesOrNo)
{
    const struct {
        const char* name;
        UINT defaultButton;
        std::vector<BYTE> keys;
        WPARAM command;
        int expected;
    } cases[] = {
        {"Yes button", 0, {}, IDYES, IDYES},
        {"No button", 0, {}, IDNO, IDNO},
        {"Enter on the first default", MB_DEFBUTTON1, {VK_RETURN}, 0, IDYES},
        {"Enter on the second default", MB_DEFBUTTON2, {VK_RETURN}, 0, IDNO},
        {"N", 0, {'N'}, 0, IDNO},
        {"Y", MB_DEFBUTTON2, {'Y'}, 0, IDYES},
    };
    HWND owner = CreateShownWindow();
    for (const auto& test : cases) {
        BoxScript script;
        script.keys = test.keys;
        script.command = test.command;
        EXPECT_EQ(test.expected, AskAndAnswer(owner, MB_YESNO | MB_ICONQUESTION | test.defaultButton, script))
            << test.name;
        EXPECT_EQ(static_cast<HWND>(NULL), FindWindowA(NULL, questionCaption)) << test.name;
    }
}

} // namespace
